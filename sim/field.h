// The field's fixed geometry, derived once from the match parameters (the
// model keeps it): the goal mouths and the four goal posts, and the order in
// which each rule visits the posts.
#pragma once

#include "sim/records.h"

namespace vfoot {

inline constexpr double PostRadius = 9.0;

enum class Post { RightUpper, RightLower, LeftUpper, LeftLower };

struct PostCentre {
  double X;
  double Y;
};

// The velocity reflected off a post along the line from the post's centre
// to the body's, scaled by restitution e; `reach` is the body's radius plus
// the post's. Shared by the bounce after the step and the predictive one.
inline void ReflectOffPost(GameObject& body, PostCentre post, double reach, double e) {
  const double nx = body.X - post.X;
  const double ny = body.Y - post.Y;
  const double k = (nx * body.Vx + ny * body.Vy) * (e + 1) / reach / reach;
  const double vx = body.Vx;
  const double vy = body.Vy;
  body.Vx = vx - k * nx;
  body.Vy = vy - k * ny;
}

// Both goal mouths span [MouthLow, MouthHigh] in y on their goal lines
// (x = -HalfLength and x = +HalfLength, end points included); each post
// stands on a goal line just outside a mouth.
struct FieldGeometry {
  double HalfLength = 0;
  double MouthLow = 0;
  double MouthHigh = 0;
  double UpperPostY = 0;
  double LowerPostY = 0;

  bool operator==(const FieldGeometry&) const = default;

  PostCentre Centre(Post post) const {
    switch (post) {
      case Post::RightUpper: return {HalfLength, UpperPostY};
      case Post::RightLower: return {HalfLength, LowerPostY};
      case Post::LeftUpper: return {-HalfLength, UpperPostY};
      case Post::LeftLower: return {-HalfLength, LowerPostY};
    }
    return {0, 0};
  }
  bool InMouth(double y) const { return MouthLow <= y && y <= MouthHigh; }
};

inline FieldGeometry GeometryOf(const MatchParameters& game) {
  FieldGeometry g;
  g.HalfLength = game.HalfLength;
  g.MouthLow = game.Width / 2 - game.GoalWidth / 2;
  g.MouthHigh = game.Width / 2 + game.GoalWidth / 2;
  g.UpperPostY = game.Width / 2 + game.GoalWidth / 2 + PostRadius;
  g.LowerPostY = game.Width / 2 - game.GoalWidth / 2 - PostRadius;
  return g;
}

// The order of the posts in each rule that visits them.
inline constexpr Post BouncePostOrder[] = {Post::RightUpper, Post::RightLower, Post::LeftUpper,
                                           Post::LeftLower};
inline constexpr Post SplitScanPostOrder[] = {Post::RightUpper, Post::RightLower, Post::LeftLower,
                                              Post::LeftUpper};
inline constexpr Post PredictivePostOrder[] = {Post::RightUpper, Post::LeftUpper, Post::RightLower,
                                               Post::LeftLower};

}  // namespace vfoot
