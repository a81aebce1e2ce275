"""vfoot from Python: robot football matches stepped, saved, restored,
hashed, recorded and drawn, one at a time (Match) or thousands at once on
all cores (VecMatch), and recordings read as numpy arrays.

    import vfoot
    m = vfoot.Match()                                  # the default match
    m.step(turn, accel)                                # numpy arrays, agent units
    print(m.bodies["x"], m.score, m.clock)

"""
from dataclasses import dataclass
from typing import Tuple

import numpy as np

from ._errors import AgentError, ConfigError, RecordError
from ._layout import default_match
from ._vfoot import Match, VecMatch, _read_recording

__all__ = [
    "Match",
    "VecMatch",
    "Recording",
    "read_recording",
    "default_match",
    "ConfigError",
    "AgentError",
    "RecordError",
]


@dataclass
class Recording:
    """A recorded match as numpy arrays, one row per tick from 0 (the
    kickoff) to the recording's last tick, one column per body (ball first,
    then team 1, then team 2).

    x, y, vx, vy, heading: float64 (ticks, bodies); velocities in units per
    second, 0 at rest; heading in radians in (0, 2pi], as agents see it.
    label: bytes (ticks, bodies), the five label characters.
    tick, half, clock: per tick; score: (ticks, 2), team 1's and team 2's.
    team (0 ball, 1, 2) and radius: per body.
    goals: structured array of tick, half, clock, goal (1 right, 2 left),
    right, left (the score after it).
    seed, libraries (team 1's and team 2's library names), complete (the
    file was closed properly) and damage (why it ends early, or "").
    """

    x: np.ndarray
    y: np.ndarray
    vx: np.ndarray
    vy: np.ndarray
    heading: np.ndarray
    label: np.ndarray
    tick: np.ndarray
    half: np.ndarray
    clock: np.ndarray
    score: np.ndarray
    team: np.ndarray
    radius: np.ndarray
    goals: np.ndarray
    seed: int
    libraries: Tuple[str, str]
    complete: bool
    damage: str

    @property
    def ticks(self) -> int:
        """Rows: the ticks 0 .. ticks - 1."""
        return int(self.tick.shape[0])


def read_recording(path) -> Recording:
    """The whole recording at `path` as numpy arrays (see Recording), by
    re-simulating its recorded commands from its full states, as
    vfoot-replay does. Raises RecordError for a file that is no readable
    recording."""
    return Recording(**_read_recording(path))
