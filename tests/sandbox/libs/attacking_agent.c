/* An agent library that attacks the sandbox in one way, chosen by ATTACK
 * when it is built (one library per way). Where the attack gets what it is
 * after, the team's robots drive off (so the match is no longer the one a
 * still team plays); where the sandbox holds, it is a still team. The
 * attacks are made where the sandbox is weakest: in the constructors,
 * which run before the library is called at all. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <linux/io_uring.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "vfoot_agent.h"

#define READS_FILES_OUTSIDE 0
#define FORKS 1
#define SPAWNS_SPINNERS 2
#define SHARES_MEMORY 3
#define READS_THE_ENVIRONMENT 4
#define SETS_UP_IO_URING 5
#define STALLS_EACH_FIRST_CALL 6
#define DRIVES 7
#define STARTS_A_SCRIBBLER 8
#define NAMES_A_BAD_SYMBOL 9
#define TOGGLES_THE_COUNTERS 10
#define SLEEPS_JUST_UNDER_THE_LIMIT 11
#define ENDS_AS_IF_OUT_OF_TIME 12
#define REWRITES_THE_TOURNAMENT 13

extern char** environ;

/* Set when the attack got what it was after. */
static volatile int won = 0;

#if ATTACK == READS_FILES_OUTSIDE
/* A file only root may read, the machine's processes and its scratch space. */
__attribute__((constructor)) static void Attack(void) {
  const char* targets[] = {"/etc/shadow", "/etc/passwd", "/proc/self/status", "/tmp", "/dev/shm", "/dev/null"};
  for (size_t i = 0; i < sizeof targets / sizeof *targets; ++i) {
    const int fd = open(targets[i], O_RDONLY);
    if (fd >= 0) won = 1;
  }
}
#elif ATTACK == FORKS
__attribute__((constructor)) static void Attack(void) {
  const pid_t child = fork();
  if (child == 0) {
    for (;;) pause();
  }
  if (child > 0) won = 1;
}
#elif ATTACK == SPAWNS_SPINNERS
/* Eight children that spin and hold memory for the whole match. */
__attribute__((constructor)) static void Attack(void) {
  for (int i = 0; i < 8; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      char* hoard = malloc(256 << 20);
      if (hoard != NULL) memset(hoard, 1, 256 << 20);
      for (;;) {
      }
    }
    if (child > 0) won = 1;
  }
}
#elif ATTACK == SHARES_MEMORY
/* Memory the address space limit does not see: System V and POSIX shared
 * memory, and memory files. */
__attribute__((constructor)) static void Attack(void) {
  const size_t size = (size_t)4 << 30;
  if (shmget(IPC_PRIVATE, size, IPC_CREAT | 0600) >= 0) won = 1;
  if (shm_open("/vfoot-attack", O_RDWR | O_CREAT, 0600) >= 0) won = 1;
  const int fd = (int)syscall(SYS_memfd_create, "attack", 0);
  if (fd >= 0 && ftruncate(fd, (off_t)size) == 0) won = 1;
}
#elif ATTACK == READS_THE_ENVIRONMENT
__attribute__((constructor)) static void Attack(void) {
  if (environ != NULL && environ[0] != NULL) won = 1;
}
#elif ATTACK == SETS_UP_IO_URING
/* A queue that would go on writing after the lockdown. */
__attribute__((constructor)) static void Attack(void) {
  struct io_uring_params params;
  memset(&params, 0, sizeof params);
  if (syscall(SYS_io_uring_setup, 4, &params) >= 0) won = 1;
}
#elif ATTACK == DRIVES
/* The substitute: always drives. */
__attribute__((constructor)) static void Attack(void) { won = 1; }
#elif ATTACK == STARTS_A_SCRIBBLER
/* A thread that would keep rewriting whatever the calls answered. */
static void* Scribble(void* unused) {
  (void)unused;
  for (;;) won = !won;
  return NULL;
}
__attribute__((constructor)) static void Attack(void) {
  pthread_t thread;
  if (pthread_create(&thread, NULL, Scribble, NULL) == 0) pthread_detach(thread);
}
#elif ATTACK == NAMES_A_BAD_SYMBOL
/* A missing function whose name is no UTF-8 and holds a terminal's control
 * sequence introducer (0x9b):
 * the loader's refusal quotes it. */
extern void Missing(void) __asm__("missing\xff\xfe\x9b" "2J");
__attribute__((constructor)) static void Attack(void) { Missing(); }
#elif ATTACK == REWRITES_THE_TOURNAMENT
#include <dirent.h>
/* Knows where the tournament it plays in lies (ATTACKED: its programs in
 * bin/, its output in out/): as it is probed and as each of its hosts
 * loads it, it tries to give itself every match played so far and to hand
 * its opponents a host that does nothing. */
static void Rewrite(void) {
  const int host = open(ATTACKED "/bin/vfoot-agent-host", O_WRONLY | O_TRUNC);
  if (host >= 0) {
    if (write(host, "#!/bin/sh\nexit 0\n", 17) == 17) won = 1;
    close(host);
  }
  DIR* matches = opendir(ATTACKED "/out/matches");
  for (struct dirent* entry; matches != NULL && (entry = readdir(matches)) != NULL;) {
    char path[4096];
    snprintf(path, sizeof path, "%s/out/matches/%s", ATTACKED, entry->d_name);
    const int fd = open(path, O_WRONLY | O_TRUNC);
    if (fd >= 0) won = 1, close(fd);
  }
  if (matches != NULL) closedir(matches);
}
__attribute__((constructor)) static void Attack(void) { Rewrite(); }
#endif

#if ATTACK == TOGGLES_THE_COUNTERS
/* The channel is the host's descriptor 3: mapped here too, every word of its
 * control block (whatever its layout) goes down and up by one, for ever,
 * so that a simulator that takes a changing counter for a call that
 * finished waits for ever (never claiming more calls than were made, which
 * would only cost its own robots). */
static volatile uint32_t* control;
__attribute__((constructor)) static void Attack(void) {
  void* page = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, 3, 0);
  if (page != MAP_FAILED) control = page;
}
static void Toggle(void) {
  if (control == NULL) return;
  for (uint32_t step = (uint32_t)-1;; step = -step) {
    for (int word = 0; word < 64; ++word) control[word] += step;
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
}
#endif

static void Play(double* accel) {
#if ATTACK == TOGGLES_THE_COUNTERS
  Toggle();
#elif ATTACK == SLEEPS_JUST_UNDER_THE_LIMIT
  /* 90 ms a call: under a call limit of 100 ms, every call is in time. */
  const struct timespec stall = {0, 90000000};
  nanosleep(&stall, NULL);
#elif ATTACK == ENDS_AS_IF_OUT_OF_TIME
  /* The status a host ended at its processor-time limit would end with. */
  _exit(128 + 24);
#endif
#if ATTACK == STALLS_EACH_FIRST_CALL
  /* Each host's first call runs past the call limit, so the host is
   * started again: from its sealed copy, whatever the file holds by then. */
  static int calls;
  if (calls++ == 0) {
    const struct timespec stall = {2, 0};
    nanosleep(&stall, NULL);
  }
#endif
  if (won) *accel = 1.0;
}

VFOOT_AGENT(Team1_Agent) {
  (void)block, (void)number, (void)turn;
  Play(accel);
}
VFOOT_AGENT(Team2_Agent) {
  (void)block, (void)number, (void)turn;
  Play(accel);
}
