"""vfoot matches in the conventions of reinforcement learning, with no hard
dependency: the spaces are Gymnasium spaces when Gymnasium can be
imported, and plain descriptions (shape, low, high, dtype) otherwise.

FootballEnv          one match, team 1 learning, team 2 a library or standing
                     still: reset(seed) -> (obs, info), step(action) ->
                     (obs, reward, terminated, truncated, info)
FootballParallelEnv  one match, one agent per robot of both teams, in the
                     parallel multi-agent style (dicts keyed by agent name)
VecFootballEnv       n matches at once over VecMatch, stepped on all cores

An action is (robots, 2): each robot's turn and acceleration command in the
agents' units (radians per step, units per step per step). An observation
is (bodies, 5) float32: x, y, vx, vy, heading of the ball, team 1's robots,
team 2's robots.
"""
import struct
from typing import Any, Callable, Dict, List, Optional, Tuple

import numpy as np

from ._vfoot import Match, VecMatch

__all__ = ["Box", "FootballEnv", "FootballParallelEnv", "VecFootballEnv"]

# The snapshot header's limits: per-step speed, acceleration, brake, turn.
_LIMITS = struct.Struct("<dddd")
_LIMITS_AT = 10


class Box:
    """A box of real numbers, described as Gymnasium's Box is (shape, low,
    high, dtype), for when Gymnasium is not installed."""

    def __init__(self, low: np.ndarray, high: np.ndarray, dtype) -> None:
        self.low = np.asarray(low, dtype=dtype)
        self.high = np.asarray(high, dtype=dtype)
        self.shape = self.low.shape
        self.dtype = np.dtype(dtype)

    def contains(self, x) -> bool:
        """Whether x has the box's shape and lies within its bounds."""
        x = np.asarray(x)
        return x.shape == self.shape and bool(np.all(x >= self.low) and np.all(x <= self.high))

    def sample(self, rng: Optional[np.random.Generator] = None) -> np.ndarray:
        """A point of the box, uniform where the bounds are finite (in [-1, 1] where not)."""
        rng = rng or np.random.default_rng()
        low = np.where(np.isfinite(self.low), self.low, -1.0)
        high = np.where(np.isfinite(self.high), self.high, 1.0)
        return rng.uniform(low, high).astype(self.dtype)

    def __repr__(self) -> str:
        return f"Box(shape={self.shape}, dtype={self.dtype})"


def _box(low: np.ndarray, high: np.ndarray, dtype):
    try:
        from gymnasium.spaces import Box as GymBox
    except ImportError:
        return Box(low, high, dtype)
    return GymBox(low=np.asarray(low, dtype=dtype), high=np.asarray(high, dtype=dtype), dtype=dtype)


def _limits(match: Match) -> Tuple[float, float, float]:
    """The per-step turn limit, acceleration limit and brake limit."""
    _, accel, brake, turn = _LIMITS.unpack_from(match.block(), _LIMITS_AT)
    return turn, accel, brake


def _action_box(match: Match, robots: Optional[int]):
    """(robots, 2) turn and accel commands within the limits; (2,) for None."""
    turn, accel, brake = _limits(match)
    low, high = np.array([-turn, -brake]), np.array([turn, accel])
    if robots is not None:
        low, high = np.tile(low, (robots, 1)), np.tile(high, (robots, 1))
    return _box(low, high, np.float64)


def _observation_box(bodies: int):
    low = np.tile([-np.inf, -np.inf, -np.inf, -np.inf, 0.0], (bodies, 1))
    high = np.tile([np.inf, np.inf, np.inf, np.inf, 2 * np.pi], (bodies, 1))
    return _box(low, high, np.float32)


def _observe(match: Match) -> np.ndarray:
    b = match.bodies
    return np.stack([b["x"], b["y"], b["vx"], b["vy"], b["heading"]], axis=1).astype(np.float32)


def _action(action, shape: Tuple[int, int], name: str = "action") -> np.ndarray:
    a = np.asarray(action)
    if a.shape != shape or a.dtype.kind not in "fiu":
        raise ValueError(f"{name} must be real numbers of shape {shape} (turn, accel per robot), "
                         f"not {a.dtype} of shape {a.shape}")
    return a


class FootballEnv:
    """One match: team 1's robots are the learner's, team 2 plays the
    `opponent` library (in this process) or stands still (None).

    reward: the goal difference of the tick for team 1, or reward(match) of
    your own, called after every step with the Match. max_ticks: cut the
    episode (truncated) after that many ticks; a whole match otherwise.
    seed: the first episode's seed; reset() without a seed plays the next.
    """

    metadata = {"render_modes": ["rgb_array"]}

    def __init__(self, folder=None, opponent=None, max_ticks: Optional[int] = None,
                 reward: Optional[Callable[[Match], float]] = None, seed: int = 1,
                 render_mode: Optional[str] = None) -> None:
        self.match = Match(folder, seed=seed, team2=opponent)
        self.robots = self.match.robots_per_team
        self.max_ticks = max_ticks
        self.reward_fn = reward
        self.render_mode = render_mode
        self._next_seed = seed
        self._turn = np.zeros(self.match.steered)
        self._accel = np.zeros(self.match.steered)
        self.action_space = _action_box(self.match, self.robots)
        self.observation_space = _observation_box(len(self.match.bodies))

    def reset(self, seed: Optional[int] = None, options: Optional[dict] = None) -> Tuple[np.ndarray, dict]:
        """Starts an episode (a match from its kickoff); returns (obs, info)."""
        if seed is not None:
            self._next_seed = seed
        self.match.reset(seed=self._next_seed)
        self._next_seed = (self.match.seed + 1) & 0xFFFFFFFF or 1
        return _observe(self.match), self._info(0, 0)

    def step(self, action) -> Tuple[np.ndarray, float, bool, bool, dict]:
        """One tick with the robots' (turn, accel) commands."""
        a = _action(action, (self.robots, 2))
        self._turn[: self.robots] = a[:, 0]
        self._accel[: self.robots] = a[:, 1]
        faults = self.match.faults[0].get("non_finite", 0)
        goal = self.match.step(self._turn, self._accel)
        non_finite = self.match.faults[0].get("non_finite", 0) - faults
        if self.reward_fn is not None:
            reward = float(self.reward_fn(self.match))
        else:
            reward = 1.0 if goal == 1 else -1.0 if goal == 2 else 0.0
        terminated = self.match.done
        truncated = not terminated and self.max_ticks is not None and self.match.tick >= self.max_ticks
        return _observe(self.match), reward, terminated, truncated, self._info(goal, non_finite)

    def render(self) -> np.ndarray:
        """The field as an RGB array (render_mode "rgb_array")."""
        return self.match.render(labels=1)

    def close(self) -> None:
        """Nothing to release (for the conventions' sake)."""
        pass

    def _info(self, goal: int, non_finite: int) -> dict:
        return {"score": self.match.score, "tick": self.match.tick, "goal": goal,
                "non_finite": non_finite, "seed": self.match.seed}


class FootballParallelEnv:
    """One match with one agent per robot of both teams ("team1_1" ...
    "team2_5"), in the parallel multi-agent style: every step takes a dict
    of actions (turn, accel) and returns dicts of observations (the whole
    field, as in FootballEnv), rewards (the goal difference of the tick for
    the agent's team), terminations, truncations and infos. An agent
    without an action stands still for that tick.
    """

    metadata = {"render_modes": ["rgb_array"], "name": "vfoot_parallel"}

    def __init__(self, folder=None, max_ticks: Optional[int] = None, seed: int = 1,
                 render_mode: Optional[str] = None) -> None:
        self.match = Match(folder, seed=seed)
        k = self.match.robots_per_team
        self.possible_agents: List[str] = [f"team{t}_{i}" for t in (1, 2) for i in range(1, k + 1)]
        self.agents: List[str] = []
        self.max_ticks = max_ticks
        self.render_mode = render_mode
        self._next_seed = seed
        self._index = {name: j for j, name in enumerate(self.possible_agents)}
        self._turn = np.zeros(2 * k)
        self._accel = np.zeros(2 * k)
        self._action_space_robot = _action_box(self.match, None)
        self._observation_space = _observation_box(len(self.match.bodies))

    def observation_space(self, agent: str):
        """The whole field: (bodies, 5) float32."""
        return self._observation_space

    def action_space(self, agent: str):
        """(turn, accel) of the agent's robot."""
        return self._action_space_robot

    def reset(self, seed: Optional[int] = None, options: Optional[dict] = None):
        """A match from its kickoff; returns (observations, infos)."""
        if seed is not None:
            self._next_seed = seed
        self.match.reset(seed=self._next_seed)
        self._next_seed = (self.match.seed + 1) & 0xFFFFFFFF or 1
        self.agents = list(self.possible_agents)
        obs = _observe(self.match)
        return {a: obs for a in self.agents}, {a: {} for a in self.agents}

    def step(self, actions: Dict[str, Any]):
        """One tick with each agent's (turn, accel); dicts of observations, rewards,
        terminations, truncations and infos."""
        if not self.agents:
            raise ValueError("the match is over: call reset() to play another")
        self._turn[:] = 0.0
        self._accel[:] = 0.0
        for name, action in actions.items():
            if name not in self._index:
                raise ValueError(f"no agent {name!r}: the agents are {self.possible_agents}")
            a = _action(action, (2,), f"the action of {name}")
            self._turn[self._index[name]], self._accel[self._index[name]] = a
        goal = self.match.step(self._turn, self._accel)
        team1 = 1.0 if goal == 1 else -1.0 if goal == 2 else 0.0
        done = self.match.done
        cut = not done and self.max_ticks is not None and self.match.tick >= self.max_ticks
        obs = _observe(self.match)
        info = {"score": self.match.score, "tick": self.match.tick, "goal": goal}
        agents = self.agents
        result = ({a: obs for a in agents},
                  {a: team1 if a.startswith("team1") else -team1 for a in agents},
                  {a: done for a in agents},
                  {a: cut for a in agents},
                  {a: info for a in agents})
        if done or cut:
            self.agents = []
        return result

    def render(self) -> np.ndarray:
        """The field as an RGB array, robot numbers beside the robots."""
        return self.match.render(labels=1)

    def close(self) -> None:
        """Nothing to release (for the conventions' sake)."""
        pass


class VecFootballEnv:
    """num_envs matches at once over VecMatch (team 1 learning in each,
    team 2 the `opponent` library or standing still), stepped on C++
    threads. step(actions (num_envs, robots, 2)) returns (obs, rewards,
    terminated, truncated, info); a match that ends starts again at once,
    and info["final_observation"] holds the last observation of the ended
    ones (rows where terminated | truncated). The opponent library is
    called by every thread at once: with threads > 1 it must be stateless
    or thread-safe (see VecMatch)."""

    def __init__(self, num_envs: int, folder=None, opponent=None, max_ticks: int = 0, seeds=None,
                 threads: Optional[int] = None, reward: Optional[Callable[[VecMatch], np.ndarray]] = None) -> None:
        self.vec = VecMatch(num_envs, folder=folder, seeds=seeds, opponent=opponent, threads=threads,
                            max_ticks=max_ticks, reward=reward)
        self.num_envs = num_envs
        probe = Match(folder)
        self.robots = probe.robots_per_team
        self.single_action_space = _action_box(probe, self.robots)
        self.single_observation_space = _observation_box(self.vec.bodies)
        low, high = np.asarray(self.single_action_space.low), np.asarray(self.single_action_space.high)
        self.action_space = _box(np.broadcast_to(low, (num_envs, *low.shape)),
                                 np.broadcast_to(high, (num_envs, *high.shape)), np.float64)
        low, high = np.asarray(self.single_observation_space.low), np.asarray(self.single_observation_space.high)
        self.observation_space = _box(np.broadcast_to(low, (num_envs, *low.shape)),
                                      np.broadcast_to(high, (num_envs, *high.shape)), np.float32)
        self._turn = np.zeros((num_envs, self.vec.steered))
        self._accel = np.zeros((num_envs, self.vec.steered))

    def reset(self, seed: Optional[int] = None, options: Optional[dict] = None) -> Tuple[np.ndarray, dict]:
        """Every match again at its first seed; returns (obs, info)."""
        if seed is not None:
            raise ValueError("a VecFootballEnv takes its seeds when it is made (seeds=)")
        return self.vec.reset(), self._info()

    def step(self, actions):
        """One tick of every match with actions (num_envs, robots, 2)."""
        a = _action(actions, (self.num_envs, self.robots, 2), "actions")
        np.copyto(self._turn[:, : self.robots], a[:, :, 0], casting="unsafe")
        np.copyto(self._accel[:, : self.robots], a[:, :, 1], casting="unsafe")
        obs, rewards, terminated, truncated = self.vec.step(self._turn, self._accel)
        return obs, rewards, terminated, truncated, self._info()

    def close(self) -> None:
        """Nothing to release (for the conventions' sake)."""
        pass

    def _info(self) -> dict:
        v = self.vec
        return {"final_observation": v.final_observations, "scores": v.scores, "ticks": v.ticks,
                "goals": v.goals, "non_finite": v.non_finite, "seeds": v.seeds}
