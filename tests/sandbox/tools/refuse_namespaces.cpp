// refuse_namespaces PROGRAM ARG...: runs PROGRAM as a kernel that refuses
// every namespace would: clone and unshare with a namespace flag fail with
// EPERM (clone3 is not there at all, as on older kernels).
#include <sched.h>
#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: refuse_namespaces PROGRAM ARG...\n");
    return 2;
  }
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  const scmp_datum_t flags[] = {CLONE_NEWUSER, CLONE_NEWNS,  CLONE_NEWPID,   CLONE_NEWNET,
                                CLONE_NEWIPC,  CLONE_NEWUTS, CLONE_NEWCGROUP};
  bool built = filter != nullptr && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
  for (const scmp_datum_t flag : flags) {
    built = built &&
            seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag)) == 0 &&
            seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(unshare), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
  }
  if (!built || seccomp_load(filter) != 0) {
    std::fprintf(stderr, "refuse_namespaces: cannot install the filter\n");
    return 2;
  }
  execv(argv[1], argv + 1);
  std::perror("refuse_namespaces: exec");
  return 127;
}
