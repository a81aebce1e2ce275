"""Type stubs of the compiled core of vfoot (see the docstrings at run time)."""
from os import PathLike
from typing import Any, Callable, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

_Path = Union[str, PathLike]
_Commands = npt.ArrayLike

class Match:
    """One match of a match folder, stepped from Python."""

    def __init__(
        self,
        folder: Optional[_Path] = None,
        seed: Optional[int] = None,
        team1: Optional[_Path] = None,
        team2: Optional[_Path] = None,
        sandbox: bool = False,
    ) -> None: ...
    def step(
        self,
        turn: Optional[_Commands] = None,
        accel: Optional[_Commands] = None,
        labels: Optional[Sequence[Union[str, bytes]]] = None,
    ) -> int:
        """One tick; returns 0, 1 (team 1 scored) or 2 (team 2 scored)."""
    def reset(self, seed: Optional[int] = None) -> None:
        """Starts the match again from its kickoff."""
    def save(self) -> bytes:
        """The whole state as bytes."""
    def restore(self, data: bytes) -> None:
        """Back to a saved state; ValueError for damaged or foreign bytes."""
    def state_hash(self) -> int:
        """The runner's --hash state hash."""
    def block(self) -> bytes:
        """The snapshot block as an agent sees it."""
    def record(self, path: _Path) -> None:
        """Records the match from its kickoff into path."""
    def stop_recording(self) -> None:
        """Closes the recording under way."""
    def render(self, labels: int = 0) -> npt.NDArray[np.uint8]:
        """The field view as (height, width, 3) RGB."""
    @property
    def bodies(self) -> np.ndarray:
        """Structured view: x, y, vx, vy, heading, radius, team."""
    @property
    def score(self) -> Tuple[int, int]: ...
    @property
    def clock(self) -> float: ...
    @property
    def half(self) -> int: ...
    @property
    def tick(self) -> int: ...
    @property
    def done(self) -> bool: ...
    @property
    def seed(self) -> int: ...
    @property
    def goals(self) -> List[Dict[str, Any]]: ...
    @property
    def steered(self) -> int: ...
    @property
    def robots_per_team(self) -> int: ...
    @property
    def faults(self) -> Tuple[Dict[str, int], Dict[str, int]]: ...
    @property
    def folder(self) -> str: ...

class VecMatch:
    """n copies of a match stepped together on C++ threads.

    The opponent library is loaded once and called by every thread at
    once: with threads > 1 it must be stateless or thread-safe, and the
    results do not depend on threads for one whose answers depend on the
    block alone."""

    def __init__(
        self,
        n: int,
        folder: Optional[_Path] = None,
        seeds: Union[None, int, Sequence[int]] = None,
        opponent: Optional[_Path] = None,
        threads: Optional[int] = None,
        max_ticks: int = 0,
        blocks: bool = False,
        reward: Optional[Callable[["VecMatch"], npt.ArrayLike]] = None,
    ) -> None: ...
    def step(
        self, turn: _Commands, accel: _Commands
    ) -> Tuple[npt.NDArray[np.float32], npt.NDArray[np.float32], npt.NDArray[np.bool_], npt.NDArray[np.bool_]]:
        """One tick of every match: (observations, rewards, terminated, truncated)."""
    def reset(self) -> npt.NDArray[np.float32]:
        """Every match again at its first seed; the observations."""
    def state_hash(self, i: int) -> int:
        """Match i's state hash."""
    @property
    def observations(self) -> npt.NDArray[np.float32]: ...
    @property
    def final_observations(self) -> npt.NDArray[np.float32]: ...
    @property
    def rewards(self) -> npt.NDArray[np.float32]: ...
    @property
    def terminated(self) -> npt.NDArray[np.bool_]: ...
    @property
    def truncated(self) -> npt.NDArray[np.bool_]: ...
    @property
    def goals(self) -> npt.NDArray[np.int8]: ...
    @property
    def non_finite(self) -> npt.NDArray[np.int32]: ...
    @property
    def scores(self) -> npt.NDArray[np.int32]: ...
    @property
    def ticks(self) -> npt.NDArray[np.int64]: ...
    @property
    def seeds(self) -> npt.NDArray[np.int32]: ...
    @property
    def blocks(self) -> Optional[npt.NDArray[np.uint8]]: ...
    @property
    def n(self) -> int: ...
    @property
    def bodies(self) -> int: ...
    @property
    def steered(self) -> int: ...
    @property
    def threads(self) -> int: ...

def _read_recording(path: _Path) -> Dict[str, Any]:
    """The recording's columns."""

def _can_draw() -> bool:
    """Whether this build can render."""
