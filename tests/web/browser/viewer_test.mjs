// The match page in a real headless Chromium: it opens from disk without
// errors or requests, shows the bodies where vfoot-replay's --json export
// puts them, its controls and keys step and jump, its picture is the
// field, and without JavaScript it says that it needs it.
//   node viewer_test.mjs CHROMIUM VFOOT_REPLAY RECORDING PAGE.html BMP_DIR OUT_DIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from './chromium.mjs';
import { readBmp, readPng } from './images.mjs';
import { checks } from './checks.mjs';

const [chromium, replay, recording, pagePath, bmpDir, outDir] = process.argv.slice(2);
const url = pathToFileURL(resolve(pagePath)).href;
const { check, finish } = checks();

// The exact values of a few stretches of ticks, as the export gives them.
const exported = (from, to) => JSON.parse(execFileSync(replay,
  [recording, '--json', '--from', String(from), '--to', String(to)], { maxBuffer: 1 << 26 }));
const head = exported(0, 1);
const last = head.last_tick;
const goalTicks = head.goals.map((g) => g.tick);
const stretches = [[0, 1], [Math.floor(last / 3), Math.floor(last / 3) + 1], [last - 1, last],
  ...goalTicks.map((t) => [t - 1, Math.min(t + 1, last)])];
const samples = stretches.flatMap(([from, to]) => exported(from, to).frames);

const READY = `new Promise((done) => {
  const v = window.vfootViewer;
  if (v && (v.ready || v.error)) return done(v.error || 'ready');
  document.addEventListener('vfoot-viewer-ready', () => done('ready'));
  setTimeout(() => done('not ready: ' + (v && v.error)), 10000);
})`;

// The caption the window shows for that half and clock.
function assertClock(caption, sample) {
  if (sample.half === 3) return assert.equal(caption, 'КОНЕЦ ИГРЫ');
  const m = caption.match(/^(\d+):(\d\d) \((\d)\)$/);
  assert.ok(m, `clock caption ${caption}`);
  assert.equal(Number(m[3]), sample.half);
  assert.ok(Math.abs(Number(m[1]) * 60 + Number(m[2]) - sample.clock) < 1, `${caption} at clock ${sample.clock}`);
}
const turnBetween = (a, b) => Math.abs(Math.atan2(Math.sin(a - b), Math.cos(a - b)));

const browser = await launch(chromium);
const figures = { pageBytes: readFileSync(pagePath).length };
try {
  await browser.open(url);
  assert.equal(await browser.eval(READY), 'ready');
  const viewer = await browser.eval('({ frames: vfootViewer.frames, bodies: vfootViewer.bodies, goals: vfootViewer.goals, bits: vfootViewer.positionBits })');

  await check('the page holds the whole match', () => {
    assert.equal(viewer.frames, last + 1);
    assert.equal(viewer.bodies, samples[0].bodies.length);
    assert.deepEqual(viewer.goals, goalTicks);
  });

  await check('seeking puts every body where the exact values do', async () => {
    const unit = 2 ** -viewer.bits;
    for (const sample of samples) {
      const s = await browser.eval(`(vfootViewer.seek(${sample.tick}), vfootViewer.state())`);
      assert.equal(s.tick, sample.tick);
      assertClock(s.clock, sample);
      assert.equal(s.score, `${sample.score.right}:${sample.score.left}`, `score at ${sample.tick}`);
      sample.bodies.forEach((want, i) => {
        const got = s.bodies[i], where = `tick ${sample.tick} body ${i}`;
        assert.ok(Math.abs(got.x - want.x) <= unit, `${where}: x ${got.x} for ${want.x}`);
        assert.ok(Math.abs(got.y - want.y) <= unit, `${where}: y ${got.y} for ${want.y}`);
        assert.ok(turnBetween(got.heading, want.heading) <= Math.PI / 65536 + 1e-9,
          `${where}: heading ${got.heading} for ${want.heading}`);
        // The export ends a label at its first zero byte; the page keeps all five.
        assert.equal(got.label.split('\0')[0], want.label, `${where}: label`);
      });
    }
  });

  const tick = () => browser.eval('vfootViewer.state().tick');
  const click = (id) => browser.eval(`document.getElementById('${id}').click()`);
  const choose = (id, value) => browser.eval(`(() => { const s = document.getElementById('${id}');
    s.value = '${value}'; s.dispatchEvent(new Event('change')); })()`);

  await check('buttons and keys step one tick and jump between goals', async () => {
    // A goal jump shows the ball at the line: the frame before the goal's.
    const [first, second] = viewer.goals.map((t) => t - 1);
    const steps = [
      ['seek 100', () => browser.eval('vfootViewer.seek(100)'), 100],
      ['→', () => browser.key('ArrowRight', 'ArrowRight', 39), 101],
      ['←', () => browser.key('ArrowLeft', 'ArrowLeft', 37), 100],
      ['tick forward', () => click('step-forward'), 101],
      ['tick back', () => click('step-back'), 100],
      ['Home', () => browser.key('Home', 'Home', 36), 0],
      ['tick back at the start', () => click('step-back'), 0],
      ['next goal', () => click('next-goal'), first],
      ['↑', () => browser.key('ArrowUp', 'ArrowUp', 38), second],
      ['↓', () => browser.key('ArrowDown', 'ArrowDown', 40), first],
      ['previous goal before the first', () => click('prev-goal'), first],
      ['End', () => browser.key('End', 'End', 35), last],
      ['tick forward at the end', () => click('step-forward'), last],
      ['previous goal', () => click('prev-goal'), viewer.goals.at(-1) - 1],
      ['slider', () => browser.eval(`(() => { const s = document.getElementById('position');
        s.value = '2500'; s.dispatchEvent(new Event('input')); })()`), 2500],
    ];
    for (const [what, act, want] of steps) {
      await act();
      assert.equal(await tick(), want, what);
    }
    assert.equal(await browser.eval(`document.getElementById('position').value`), '2500');
  });

  await check('space plays and pauses at the chosen speed, and play stops at the end', async () => {
    await choose('speed', 50);
    await browser.key(' ', 'Space', 32);
    assert.equal(await browser.eval('vfootViewer.state().playing'), true);
    await new Promise((r) => setTimeout(r, 300));
    await browser.key(' ', 'Space', 32);
    const s = await browser.eval('vfootViewer.state()');
    assert.equal(s.playing, false);
    assert.equal(s.speed, 50);
    // 300 ms at 50 ticks per 50 ms: some 300 ticks, well above real time's 6.
    assert.ok(s.tick - 2500 > 60, `played ${s.tick - 2500} ticks`);
    await browser.eval(`(vfootViewer.seek(${last - 20}), vfootViewer.play())`);
    await new Promise((r) => setTimeout(r, 200));
    assert.deepEqual(await browser.eval('[vfootViewer.state().playing, vfootViewer.state().tick]'), [false, last]);
    assert.equal(await browser.eval(`document.getElementById('clock').textContent`), 'КОНЕЦ ИГРЫ');
  });

  await check('the three label modes are the window\'s', async () => {
    const items = await browser.eval(`[...document.querySelectorAll('#label-mode option')].map((o) => o.textContent)`);
    assert.deepEqual(items, ['Только изображение', 'Номера игроков', 'Информационные строки']);
    for (const mode of [2, 1, 0]) {
      await choose('label-mode', mode);
      assert.equal(await browser.eval('vfootViewer.state().labelMode'), mode);
    }
  });

  await check('the picture is the field, drawn from the match\'s bitmap', async () => {
    await browser.eval('vfootViewer.seek(0)');
    const box = await browser.eval(`(() => { const r = document.getElementById('field').getBoundingClientRect();
      return { x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height }; })()`);
    const png = await browser.screenshot(box);
    writeFileSync(join(outDir, 'viewer.png'), png);
    const shot = readPng(png), field = readBmp(readFileSync(join(bmpDir, 'field.bmp')));
    assert.equal(shot.width, field.width);
    assert.equal(shot.height, field.height);
    // Everything but the centre markings, the posts and the bodies.
    let same = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const a = shot.pixel(x, y), b = field.pixel(x, y);
        if (a.every((v, k) => Math.abs(v - b[k]) <= 2)) ++same;
      }
    }
    assert.ok(same / (shot.width * shot.height) > 0.9, `only ${same} pixels are the field's`);
  });

  await check('seeking is instant (measured, not a limit)', async () => {
    // Opening: the median of a few opens, each from navigation to the first
    // drawn frame, and the steps of the median one.
    const opens = [];
    for (let k = 0; k < 5; ++k) {
      await browser.open(url);
      assert.equal(await browser.eval(READY), 'ready');
      opens.push(await browser.eval('({ ms: vfootViewer.openMs, steps: vfootViewer.timings })'));
    }
    opens.sort((a, b) => a.ms - b.ms);
    figures.openMs = opens[2].ms;
    figures.openSteps = opens[2].steps;
    figures.openRangeMs = [opens[0].ms, opens[4].ms];
    // Each seek from the call until the next frame has been painted.
    figures.seekMs = await browser.eval(`(async () => {
      const times = [];
      for (let k = 0; k < 20; ++k) {
        const start = performance.now();
        vfootViewer.seek(Math.floor((k * 7919) % vfootViewer.frames));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        times.push(performance.now() - start);
      }
      times.sort((a, b) => a - b);
      return { median: times[10], max: times[19] };
    })()`);
  });

  await check('no console errors and nothing fetched', () => {
    assert.deepEqual(browser.errors, []);
    const elsewhere = browser.requests.filter((u) => !u.startsWith(url) && !/^(data|blob):/.test(u));
    assert.deepEqual(elsewhere, []);
  });

  await check('without JavaScript the page says that it needs it', async () => {
    await browser.send('Emulation.setScriptExecutionDisabled', { value: true });
    await browser.open(url);
    const shown = await browser.eval(`[document.body.innerText, document.getElementById('viewer').hidden]`);
    assert.match(shown[0], /JavaScript/);
    assert.equal(shown[1], true);
    await browser.send('Emulation.setScriptExecutionDisabled', { value: false });
  });
} finally {
  await browser.close();
}
writeFileSync(join(outDir, 'viewer-figures.json'), JSON.stringify(figures, null, 1));
console.log(`page ${figures.pageBytes} bytes; open ${figures.openMs?.toFixed(1)} ms from navigation to the first frame (median of 5);`,
  `seek to painted frame median ${figures.seekMs?.median.toFixed(1)} ms, max ${figures.seekMs?.max.toFixed(1)} ms`);
finish();
