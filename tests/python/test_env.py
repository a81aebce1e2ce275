"""The reinforcement-learning forms: spaces, episodes and their ends."""
import numpy as np
import pytest

import vfoot
from vfoot.env import Box, FootballEnv, FootballParallelEnv, VecFootballEnv


def test_single_env_plays_episodes_with_its_spaces(example_library):
    env = FootballEnv(opponent=example_library, max_ticks=30, seed=4)
    assert env.action_space.shape == (5, 2) and env.observation_space.shape == (11, 5)
    turn_limit = env.action_space.high[0, 0]
    assert np.isclose(turn_limit, 2 * 0.05)
    obs, info = env.reset()
    assert obs.dtype == np.float32 and env.observation_space.contains(obs) and info["seed"] == 4
    steps, truncated = 0, False
    while not truncated:
        obs, reward, terminated, truncated, info = env.step(env.action_space.sample())
        steps += 1
        assert not terminated and reward in (-1.0, 0.0, 1.0)
    assert steps == 30 and info["tick"] == 30
    _, info = env.reset()
    assert info["seed"] == 5  # the next episode plays the next seed
    assert env.render().shape[2] == 3


def test_single_env_counts_non_finite_actions_and_refuses_bad_shapes():
    env = FootballEnv(seed=2)
    env.reset()
    action = np.zeros((5, 2))
    action[1, 0] = np.nan
    _, _, _, _, info = env.step(action)
    assert info["non_finite"] == 1
    with pytest.raises(ValueError, match=r"\(5, 2\)"):
        env.step(np.zeros(10))


def test_parallel_env_gives_each_robot_its_teams_reward():
    env = FootballParallelEnv(max_ticks=3, seed=6)
    observations, infos = env.reset()
    assert env.agents == [f"team{t}_{i}" for t in (1, 2) for i in range(1, 6)]
    assert env.action_space("team1_1").shape == (2,)
    for tick in range(3):
        actions = {a: env.action_space(a).sample() for a in env.agents if a != "team2_3"}
        observations, rewards, terminations, truncations, infos = env.step(actions)
    assert all(truncations.values()) and env.agents == []
    assert set(rewards) == set(env.possible_agents)
    with pytest.raises(ValueError, match="reset"):
        env.step({})


def test_vector_env_matches_the_single_env():
    vec = VecFootballEnv(3, seeds=[4, 5, 6], max_ticks=50, threads=2)
    single = FootballEnv(seed=5, max_ticks=50)
    obs, _ = vec.reset()
    first, _ = single.reset()
    assert np.array_equal(obs[1], first)
    rng = np.random.default_rng(0)
    for _ in range(20):
        actions = rng.uniform(-0.05, 0.05, (3, 5, 2))
        obs, rewards, terminated, truncated, info = vec.step(actions)
        one, *_ = single.step(actions[1])
    assert np.array_equal(obs[1], one)
    assert vec.observation_space.shape == (3, 11, 5) and vec.single_action_space.shape == (5, 2)


def test_plain_boxes_stand_in_for_gymnasium():
    box = Box(np.zeros((2, 2)), np.ones((2, 2)), np.float64)
    assert box.contains(box.sample(np.random.default_rng(1)))
    assert not box.contains(np.full((2, 2), 2.0))
