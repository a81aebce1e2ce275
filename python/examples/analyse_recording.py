"""An analysis of a recorded match, printed as a table: per team the goals,
the possession (the share of ticks with someone at the ball that it was
one of this team's robots) and the shots (the ball going faster than a
robot can carry it toward the other team's goal mouth, counted as it
starts).

    PYTHONPATH=build/python /usr/bin/python3 python/examples/analyse_recording.py [m.vfr]

Without a file it first records a match of the example team against
itself (vfoot-match --record writes the same kind of file).
"""
import argparse
import os
import tempfile

import numpy as np

import vfoot


def record_example(path: str, ticks: int) -> None:
    """`ticks` of the default match with the example team on both sides."""
    team = os.path.join(vfoot.default_match(), "Team1.dll")
    m = vfoot.Match(seed=3, team1=team, team2=team)
    m.record(path)
    for _ in range(ticks):
        m.step()
    m.stop_recording()


def analyse(rec: vfoot.Recording, half_length: float, mouth: float, shot_speed: float) -> dict:
    bx, by, bvx, bvy = rec.x[:, 0], rec.y[:, 0], rec.vx[:, 0], rec.vy[:, 0]
    robots = rec.team > 0
    gap = np.hypot(rec.x[:, robots] - bx[:, None], rec.y[:, robots] - by[:, None]) - rec.radius[robots] - rec.radius[0]
    nearest = np.argmin(gap, axis=1)
    at_ball = gap[np.arange(rec.ticks), nearest] <= 3.0
    holder = np.where(at_ball, rec.team[robots][nearest], 0)  # 0: nobody at the ball

    fast = np.hypot(bvx, bvy) > shot_speed
    middle = (rec.y[0, 1:].max() + rec.y[0, 1:].min()) / 2  # the line-up is symmetric about the middle
    table = {}
    for team, goal_x in ((1, half_length), (2, -half_length)):
        with np.errstate(divide="ignore", invalid="ignore"):
            t = (goal_x - bx) / bvx
        on_target = (t > 0) & np.isfinite(t) & (np.abs(by + bvy * np.nan_to_num(t) - middle) < mouth / 2)
        shooting = fast & on_target
        starts = shooting & ~np.concatenate([[False], shooting[:-1]])
        table[team] = {
            "goals": int(rec.score[-1, team - 1]),
            "possession": float(np.mean(holder[holder > 0] == team)) if (holder > 0).any() else 0.0,
            "shots": int(starts.sum()),
        }
    return table


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recording", nargs="?", help="a recording (default: record a match first)")
    parser.add_argument("--ticks", type=int, default=12000, help="length of the match recorded first")
    parser.add_argument("--half-length", type=float, default=350.0, help="of the field (the default match's)")
    parser.add_argument("--goal-width", type=float, default=100.0, help="of each goal mouth (the default match's)")
    parser.add_argument("--shot-speed", type=float, default=4.5,
                        help="units/s: a ball this fast was struck (robots run at most 4 in the default match)")
    args = parser.parse_args()
    path = args.recording
    if path is None:
        path = os.path.join(tempfile.mkdtemp(), "match.vfr")
        record_example(path, args.ticks)
    rec = vfoot.read_recording(path)
    table = analyse(rec, args.half_length, args.goal_width, args.shot_speed)
    print(f"{os.path.basename(path)}: {rec.ticks - 1} ticks, seed {rec.seed}")
    print(f"{'team':<6}{'goals':>6}{'possession':>12}{'shots':>7}")
    for team, row in table.items():
        print(f"{team:<6}{row['goals']:>6}{row['possession']:>11.0%}{row['shots']:>7}")


if __name__ == "__main__":
    main()
