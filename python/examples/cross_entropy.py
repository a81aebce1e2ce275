"""A numpy-only cross-entropy search over a small policy that learns to
beat the still team: each generation plays every candidate policy in
several matches at once (VecMatch, all cores), keeps the best tenth and
draws the next generation around them. Fixed seed: the same run every time.

The policy, the same for each robot of team 1: turn and acceleration are
linear in a few features of where the robot stands to the ball and to the
point behind the ball on the line to the opponent goal.

    PYTHONPATH=build/python /usr/bin/python3 python/examples/cross_entropy.py [--generations G] ...
"""
import argparse

import numpy as np

import vfoot

FEATURES = 6
GOAL = np.array([350.0, 200.0])  # the right goal's centre: team 1 attacks it


def features(obs: np.ndarray, robots: int) -> np.ndarray:
    """(matches, robots, FEATURES) from observations (matches, bodies, 5)."""
    ball = obs[:, 0, None, :2].astype(np.float64)
    me = obs[:, 1:1 + robots].astype(np.float64)
    to_goal = GOAL - ball
    to_goal /= np.linalg.norm(to_goal, axis=-1, keepdims=True)
    behind = ball - to_goal * 12.0
    heading = me[..., 4]

    def bearing(point):
        d = point - me[..., :2]
        return np.remainder(np.arctan2(d[..., 1], d[..., 0]) - heading + np.pi, 2 * np.pi) - np.pi

    to_ball, to_behind = bearing(ball), bearing(behind)
    near = np.exp(-np.linalg.norm(behind - me[..., :2], axis=-1) / 30.0)
    return np.stack([np.sin(to_behind), np.cos(to_behind), np.sin(to_ball), np.cos(to_ball), near,
                     np.ones_like(near)], axis=-1)


def act(theta: np.ndarray, f: np.ndarray) -> tuple:
    """theta (matches, 2, FEATURES): turn and accel commands (matches, robots)."""
    turn = np.clip(np.einsum("mrf,mf->mr", f, theta[:, 0]), -0.1, 0.1)
    accel = np.clip(np.einsum("mrf,mf->mr", f, theta[:, 1]) * 0.01, -0.01, 0.01)
    return turn, accel


def evaluate(vec: vfoot.VecMatch, thetas: np.ndarray, episodes: int, ticks: int, robots: int) -> tuple:
    """Each candidate's mean over its matches (the same seeds for every
    candidate) of the goal difference, plus hints on the way to the first
    goals: how far up the field the ball went, and how close team 1 kept to
    it. Also the goal difference alone."""
    per_match = np.repeat(thetas, episodes, axis=0)
    turn, accel = np.zeros((vec.n, vec.steered)), np.zeros((vec.n, vec.steered))
    obs = vec.reset()
    goals = np.zeros(vec.n)
    hints = np.zeros(vec.n)
    for _ in range(ticks):
        turn[:, :robots], accel[:, :robots] = act(per_match, features(obs, robots))
        obs, rewards, _, _ = vec.step(turn, accel)
        goals += rewards
        nearest = np.linalg.norm(obs[:, 1:1 + robots, :2] - obs[:, :1, :2], axis=-1).min(axis=1)
        hints += obs[:, 0, 0] / 350.0 - 0.2 * nearest / 700.0
    score = goals + hints / ticks
    return score.reshape(len(thetas), episodes).mean(axis=1), goals.reshape(len(thetas), episodes).mean(axis=1)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--generations", type=int, default=15)
    parser.add_argument("--population", type=int, default=48)
    parser.add_argument("--episodes", type=int, default=4, help="matches per candidate and generation")
    parser.add_argument("--ticks", type=int, default=4000, help="ticks of each match (4000: 200 s of play)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--threads", type=int, default=None)
    args = parser.parse_args()

    rng = np.random.default_rng(args.seed)
    seeds = [args.seed + e for e in range(args.episodes)] * args.population
    vec = vfoot.VecMatch(len(seeds), seeds=seeds, max_ticks=args.ticks, threads=args.threads)
    robots = vec.steered // 2
    mean = np.zeros((2, FEATURES))
    std = np.ones((2, FEATURES))
    elite = max(2, args.population // 10)
    for generation in range(1, args.generations + 1):
        thetas = mean + std * rng.standard_normal((args.population, 2, FEATURES))
        thetas[0] = mean  # the current mean plays too: its score is the generation's
        score, goals = evaluate(vec, thetas, args.episodes, args.ticks, robots)
        best = np.argsort(-score, kind="stable")[:elite]
        mean = thetas[best].mean(axis=0)
        std = thetas[best].std(axis=0) + 0.05
        print(f"generation {generation:3d}: mean policy {score[0]:7.3f} ({goals[0]:+.2f} goals a match), "
              f"best {score[best[0]]:7.3f}, population mean {score.mean():7.3f}", flush=True)
    final, goals = evaluate(vec, np.repeat(mean[None], args.population, axis=0), args.episodes, args.ticks, robots)
    print(f"learnt policy: {final[0]:.3f}, {goals[0]:+.2f} goals a match against the still team")


if __name__ == "__main__":
    main()
