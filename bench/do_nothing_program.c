/* A team that does nothing, as a program speaking the agent protocol's
 * binary form: each request answered with zero commands and the labels as
 * they were, so that what it costs is the protocol's round trip. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24; }

int main(void) {
  unsigned char head[4], *request = NULL, *answer = NULL;
  fputs("vfoot-agent 1 binary\n", stdout);
  fflush(stdout);
  while (fread(head, 1, 4, stdin) == 4) {
    const unsigned length = u32(head);
    unsigned n, j, size, kind = 2;
    const double zero = 0.0;
    unsigned char* at;
    request = realloc(request, length);
    if (request == NULL || fread(request, 1, length, stdin) != length) break;
    n = u32(request + 16);
    size = 16 + 25 * n;
    answer = realloc(answer, 4 + size);
    if (answer == NULL) break;
    at = answer;
    memcpy(at, &size, 4), at += 4;
    memcpy(at, &kind, 4), at += 4;
    memcpy(at, request + 4, 8), at += 8; /* the step, as asked */
    memcpy(at, &n, 4), at += 4;
    for (j = 0; j < n; ++j) {
      const unsigned number = u32(request + 20 + 4 * j);
      const unsigned char* block = request + 24 + 4 * n;
      memcpy(at, &number, 4), at += 4;
      memcpy(at, &zero, 8), at += 8;
      memcpy(at, &zero, 8), at += 8;
      memcpy(at, block + 90 + 53 * number + 48, 5), at += 5;
    }
    if (fwrite(answer, 1, 4 + size, stdout) != 4 + size || fflush(stdout) != 0) break;
  }
  free(request);
  free(answer);
  return 0;
}
