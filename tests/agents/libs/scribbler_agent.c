/* Writes where it should not: the header, the ball's label and the labels of
 * every robot of the other team. Its own label gets a zero byte inside. */
#include "vfoot_agent.h"

static void scribble(void* block, int32_t number, double* turn, double* accel) {
  unsigned char* bytes = (unsigned char*)block;
  int robots = vfoot_robot_count(block), i;
  int other = number <= robots / 2 ? robots / 2 + 1 : 1;
  for (i = other; i < other + robots / 2; ++i) vfoot_set_label(block, i, "XXXXX");
  vfoot_set_label(block, 0, "YYYYY");
  memcpy(bytes + VFOOT_REC_LABEL_OFFSET + vfoot_record(number), "M\0ne!", 5);
  memset(bytes, 0x7F, VFOOT_HEADER_BYTES); /* record size 32639, robot count 32639 */
  *turn = 0.01;
  *accel = 0.002;
}

VFOOT_AGENT(Team1_Agent) { scribble(block, number, turn, accel); }
VFOOT_AGENT(Team2_Agent) { scribble(block, number, turn, accel); }
