// Named checks that all run and report; the process fails if any did.
export function checks() {
  const failed = [];
  return {
    async check(name, body) {
      try {
        await body();
        console.log(`ok   ${name}`);
      } catch (error) {
        failed.push(name);
        console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').slice(0, 3).join('\n     ')}`);
      }
    },
    finish() {
      if (failed.length) {
        console.log(`${failed.length} check(s) failed`);
        process.exit(1);
      }
    },
  };
}
