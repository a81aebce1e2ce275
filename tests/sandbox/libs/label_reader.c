/* A team whose every answer hangs on every label it sees: each robot folds
 * all bodies' labels and its own place into one number, steers by it and
 * writes part of it as its label. A sandbox that handed a call stale or
 * missing labels (the other team's of this tick, its own team-mates' of the
 * calls before it) would make another match than the one played
 * in-process. */
#include <stdint.h>

#include "vfoot_agent.h"

VFOOT_AGENT_BOTH(Play) {
  const unsigned char* bytes = (const unsigned char*)block;
  uint32_t fold = 2166136261u;
  const int32_t bodies = vfoot_robot_count(block) + 1;
  for (int32_t i = 0; i < bodies; ++i) {
    const unsigned char* label = bytes + vfoot_record(i) + VFOOT_REC_LABEL_OFFSET;
    for (int k = 0; k < VFOOT_LABEL_BYTES; ++k) fold = (fold ^ label[k]) * 16777619u;
  }
  fold = (fold ^ (uint32_t)(int32_t)vfoot_x(block, number)) * 16777619u;
  char text[6];
  for (int k = 0; k < 5; ++k) text[k] = (char)('a' + (fold >> (3 * k)) % 26);
  text[5] = '\0';
  vfoot_set_label(block, number, text);
  *turn = vfoot_max_turn(block) * ((double)(fold % 201) / 100.0 - 1.0);
  *accel = vfoot_max_accel(block) * ((double)((fold >> 8) % 101) / 100.0);
}
