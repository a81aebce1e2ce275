"""A scripted team in a few lines: every robot of team 1 runs round behind
the ball and pushes it toward the right goal, against team 2 standing
still. Prints the score; the still team is beaten.

    PYTHONPATH=build/python /usr/bin/python3 python/examples/scripted_team.py [--ticks N] [--seed S]
"""
import argparse

import numpy as np

import vfoot


def push_to_goal(m: vfoot.Match, robots: int) -> tuple:
    """Turn and accel (agent units, per step) for team 1's robots."""
    b = m.bodies
    ball, me = b[0], b[1:1 + robots]
    goal = np.array([350.0, 200.0])
    to_goal = goal - [ball["x"], ball["y"]]
    to_goal /= np.linalg.norm(to_goal)
    behind = np.array([ball["x"], ball["y"]]) - to_goal * (ball["radius"] + me["radius"][:, None] + 2)
    # Far from the ball: get behind it; close and lined up: drive through it.
    at = np.stack([me["x"], me["y"]], axis=1)
    lined_up = np.linalg.norm(at - behind, axis=1) < 6
    target = np.where(lined_up[:, None], np.array([ball["x"], ball["y"]]) + to_goal * 20, behind)
    d = target - at
    error = np.remainder(np.arctan2(d[:, 1], d[:, 0]) - me["heading"] + np.pi, 2 * np.pi) - np.pi
    turn = np.clip(error, -0.1, 0.1)                              # at most 2 rad/s
    accel = np.where(np.abs(error) < 0.6, 0.01, -0.01)            # 4 units/s2, braking when off course
    return turn, accel


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ticks", type=int, default=6000, help="ticks to play (default 6000: five minutes)")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    m = vfoot.Match(seed=args.seed)  # both teams steered from here; team 2 gets zero commands
    k = m.robots_per_team
    turn, accel = np.zeros(m.steered), np.zeros(m.steered)
    while m.tick < args.ticks and not m.done:
        turn[:k], accel[:k] = push_to_goal(m, k)
        m.step(turn, accel)
    print(f"after {m.tick} ticks: scripted team {m.score[0]} : {m.score[1]} still team")


if __name__ == "__main__":
    main()
