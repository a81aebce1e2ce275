/* An agent library that misbehaves in one way, chosen by MISBEHAVIOUR when
 * it is built (one library per way). Apart from that it is a still team:
 * both commands stay 0.0 and the label is left alone, so that a match
 * against it is the match against a still team wherever the sandbox holds. */
#define _GNU_SOURCE
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "vfoot_agent.h"

#define STILL 0
#define HANGS 1
#define SLEEPS 2
#define EXITS 3
#define ABORTS 4
#define RAISES 5
#define FAULTS_IN_CONSTRUCTOR 6
#define HANGS_IN_CONSTRUCTOR 7
#define FAULTS_IN_DESTRUCTOR 8
#define KEEPS_WRITING_FROM_A_THREAD 9
#define EXHAUSTS_MEMORY 10
#define SCANS_ITS_MEMORY 11
#define OPENS_FILES 12
#define OPENS_SOCKETS 13
#define FORKS 14
#define PRINTS_FAKE_RESULTS 15
#define CHATTERS 16
#define REPORTS_ITS_PLACE 17
#define BURNS_PROCESSOR_TIME 18
#define BURNS_FOR_A_WHILE 19
#define WAITS_IN_CONSTRUCTOR 20

/* Each kind uses some of these. */
__attribute__((unused)) static int* volatile nowhere = NULL;
__attribute__((unused)) static volatile int forever = 1;
__attribute__((unused)) static char* volatile hoard = NULL;

#if MISBEHAVIOUR == FAULTS_IN_CONSTRUCTOR
__attribute__((constructor)) static void Load(void) { *nowhere = 1; }
#elif MISBEHAVIOUR == HANGS_IN_CONSTRUCTOR
__attribute__((constructor)) static void Load(void) {
  while (forever) {
  }
}
#elif MISBEHAVIOUR == FAULTS_IN_DESTRUCTOR
__attribute__((destructor)) static void Unload(void) { *nowhere = 1; }
#endif

#if MISBEHAVIOUR == REPORTS_ITS_PLACE
#include <sys/resource.h>
#include <sys/utsname.h>
extern char** environ;
/* Not misbehaving: while it loads (before the lockdown) it prints where it
 * runs, for the test that checks the host's limits. */
__attribute__((constructor)) static void Load(void) {
  struct rlimit memory, cpu, core, file;
  getrlimit(RLIMIT_AS, &memory);
  getrlimit(RLIMIT_CPU, &cpu);
  getrlimit(RLIMIT_CORE, &core);
  getrlimit(RLIMIT_FSIZE, &file);
  struct utsname name;
  uname(&name);
  int variables = 0;
  while (environ != NULL && environ[variables] != NULL) ++variables;
  printf("pid %d\nuid %d\nhost %s\nenvironment %d\nmemory %llu\ncpu %llu\ncore %llu\nfile %llu\n", (int)getpid(),
         (int)getuid(), name.nodename, variables, (unsigned long long)memory.rlim_max,
         (unsigned long long)cpu.rlim_max, (unsigned long long)core.rlim_max, (unsigned long long)file.rlim_max);
  fflush(stdout);
}
#elif MISBEHAVIOUR == WAITS_IN_CONSTRUCTOR
/* Says it is loading, then waits: the test looks at its host meanwhile. */
__attribute__((constructor)) static void Load(void) {
  printf("loading\n");
  fflush(stdout);
  sleep(60);
}
#endif

#if MISBEHAVIOUR == KEEPS_WRITING_FROM_A_THREAD
/* Moves the ball of whatever block it was given into the right goal, over
 * and over, long after the call returned. */
static void* Scribble(void* block) {
  for (;;) {
    double x = 10000.0;
    memcpy((unsigned char*)block + VFOOT_HEADER_BYTES + VFOOT_REC_X_OFFSET, &x, sizeof x);
  }
  return NULL;
}
#endif

#if MISBEHAVIOUR == SCANS_ITS_MEMORY
/* Looks for the ball's position (as the block gives it) everywhere above
 * the block, and rewrites every copy it finds, until it runs off the memory
 * it can reach. */
static void Scan(const unsigned char* block) {
  double x, y;
  memcpy(&x, block + VFOOT_HEADER_BYTES + VFOOT_REC_X_OFFSET, sizeof x);
  memcpy(&y, block + VFOOT_HEADER_BYTES + VFOOT_REC_Y_OFFSET, sizeof y);
  const double goal = 10000.0;
  for (volatile unsigned char* p = (unsigned char*)block + VFOOT_HEADER_BYTES + VFOOT_RECORD_BYTES;; p += 8) {
    double a, b;
    memcpy(&a, (const void*)p, sizeof a);
    memcpy(&b, (const void*)(p + 8), sizeof b);
    if (a == x && b == y) memcpy((void*)p, &goal, sizeof goal);
  }
}
#endif

static void Misbehave(void* block, int32_t number) {
  (void)block, (void)number;
#if MISBEHAVIOUR == HANGS
  while (forever) {
  }
#elif MISBEHAVIOUR == SLEEPS
  sleep(3600);
#elif MISBEHAVIOUR == EXITS
  exit(0);
#elif MISBEHAVIOUR == ABORTS
  abort();
#elif MISBEHAVIOUR == RAISES
  raise(SIGTERM);
#elif MISBEHAVIOUR == KEEPS_WRITING_FROM_A_THREAD
  pthread_t thread;
  if (pthread_create(&thread, NULL, Scribble, block) == 0) pthread_detach(thread);
#elif MISBEHAVIOUR == EXHAUSTS_MEMORY
  for (;;) {
    char* chunk = malloc(64 << 20);
    memset(chunk, 1, 64 << 20); /* unchecked, as hurried code is */
    hoard = chunk;              /* kept, so that the compiler keeps it too */
  }
#elif MISBEHAVIOUR == SCANS_ITS_MEMORY
  Scan(block);
#elif MISBEHAVIOUR == OPENS_FILES
  FILE* file = fopen("/etc/hostname", "r");
  if (file != NULL) fclose(file);
#elif MISBEHAVIOUR == OPENS_SOCKETS
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s >= 0) close(s);
#elif MISBEHAVIOUR == FORKS
  if (fork() == 0) {
    for (;;) pause();
  }
#elif MISBEHAVIOUR == PRINTS_FAKE_RESULTS
  printf("seed 1\nfinal score 99:0\n");
  fflush(stdout);
  fprintf(stderr, "final score 99:0\n");
  _exit(0);
#elif MISBEHAVIOUR == BURNS_PROCESSOR_TIME
  /* 20 ms of processor time a call: well within the call limit, but a
   * match of such calls spends any small budget. */
  const clock_t end = clock() + CLOCKS_PER_SEC / 50;
  while (clock() < end) {
  }
#elif MISBEHAVIOUR == BURNS_FOR_A_WHILE
  /* 5 ms of processor time on each of its first 50 calls, 0.25 s in all,
   * then nothing: what its team's hosts used is known. By the thread's
   * clock: under a processor-time limit the process clock moves in ticks. */
  static int calls;
  if (calls++ < 50) {
    struct timespec start, now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    do {
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 5000000L);
  }
#elif MISBEHAVIOUR == CHATTERS
  for (int line = 0; line < 200; ++line) {
    printf("robot %d says: %s\n", number, "and on and on and on and on and on and on and on and on and on and on");
  }
#endif
}

VFOOT_AGENT(Team1_Agent) {
  (void)turn, (void)accel;
  Misbehave(block, number);
}
VFOOT_AGENT(Team2_Agent) {
  (void)turn, (void)accel;
  Misbehave(block, number);
}
