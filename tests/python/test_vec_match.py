"""Many matches at once: the same results whatever the thread count, the
same as single matches, and matches started again as they end."""
import os

import numpy as np
import pytest

import vfoot
from conftest import SOURCE


def play(vec, steps, seed=0):
    """Steps `vec` with random commands; everything it published, per step."""
    rng = np.random.default_rng(seed)
    shape = (vec.n, vec.steered)
    seen = []
    for _ in range(steps):
        obs, rew, term, trunc = vec.step(rng.uniform(-0.1, 0.1, shape), rng.uniform(-0.02, 0.03, shape))
        seen.append((obs.copy(), rew.copy(), term.copy(), trunc.copy(), vec.seeds.copy()))
    return seen, [vec.state_hash(i) for i in range(vec.n)]


# (opponent, matches, steps): the faulty opponent's four faults a tick
# are few steps' worth, since each costs a sanitizer build a millisecond.
@pytest.mark.parametrize("opponent, n, steps", [(None, 40, 160), ("example", 40, 160), ("faulty", 15, 12)])
def test_results_do_not_depend_on_the_thread_count(opponent, n, steps, example_library, faulty_library):
    # Neither library keeps anything between calls, so the threads calling
    # it at once cannot change what it answers; the faulty one's faults end
    # each its own call, in whichever thread raised it.
    team2 = {None: None, "example": example_library, "faulty": faulty_library}[opponent]
    if opponent == "faulty":
        single = vfoot.Match(team2=team2)
        single.step(np.zeros(single.robots_per_team), np.zeros(single.robots_per_team))
        assert single.faults[1] == {"processor_fault": 4}
    runs = [play(vfoot.VecMatch(n, opponent=team2, threads=t, max_ticks=70), steps) for t in (1, 3, os.cpu_count())]
    first_steps, first_hashes = runs[0]
    for steps, hashes in runs[1:]:
        assert hashes == first_hashes
        for a, b in zip(first_steps, steps):
            for x, y in zip(a, b):
                assert np.array_equal(x, y)


@pytest.mark.parametrize("opponent", [None, "library"])
def test_each_match_is_the_single_match_of_its_seed(opponent, example_library):
    team2 = example_library if opponent else None
    vec = vfoot.VecMatch(6, seeds=[5, 9, 13, 2, 77, 1000], opponent=team2, threads=3)
    rng = np.random.default_rng(1)
    turns = [rng.uniform(-0.1, 0.1, (6, vec.steered)) for _ in range(120)]
    accels = [rng.uniform(-0.01, 0.03, (6, vec.steered)) for _ in range(120)]
    for t, a in zip(turns, accels):
        vec.step(t, a)
    for i, seed in enumerate([5, 9, 13, 2, 77, 1000]):
        m = vfoot.Match(seed=seed, team2=team2)
        for t, a in zip(turns, accels):
            m.step(t[i], a[i])
        assert vec.state_hash(i) == m.state_hash()
        assert np.array_equal(vec.observations[i, :, 0], m.bodies["x"].astype(np.float32))
        assert tuple(vec.scores[i]) == m.score


def test_a_cut_match_starts_again_with_its_next_seed():
    vec = vfoot.VecMatch(3, seeds=10, max_ticks=5, threads=2)
    zeros = np.zeros((3, vec.steered))
    for tick in range(1, 6):
        _, _, terminated, truncated = vec.step(zeros, zeros)
        assert not terminated.any()
        assert truncated.all() == (tick == 5)
    assert list(vec.seeds) == [13, 14, 15] and list(vec.ticks) == [0, 0, 0]
    fresh = vfoot.Match(seed=14)
    assert vec.state_hash(1) == fresh.state_hash()
    # Nothing moved: the ended match's last view still has its own kickoff's ball.
    assert vec.final_observations[1, 0, 0] == np.float32(vfoot.Match(seed=11).bodies["x"][0])
    vec.reset()
    assert list(vec.seeds) == [10, 11, 12]


def test_rewards_are_goal_differences_or_the_callers_function():
    vec = vfoot.VecMatch(4, threads=2, reward=lambda v: v.observations[:, 0, 0] / 100.0)
    obs, rewards, _, _ = vec.step(np.zeros((4, vec.steered)), np.zeros((4, vec.steered)))
    assert np.array_equal(rewards, obs[:, 0, 0] / np.float32(100.0))
    plain = vfoot.VecMatch(4, threads=2)
    _, rewards, _, _ = plain.step(np.zeros((4, plain.steered)), np.zeros((4, plain.steered)))
    assert rewards.dtype == np.float32 and not rewards.any()


def test_blocks_are_the_agents_blocks():
    vec = vfoot.VecMatch(2, seeds=[4, 8], blocks=True, threads=1)
    z = np.zeros((2, vec.steered))
    vec.step(z, z)
    m = vfoot.Match(seed=8)
    m.step(z[1], z[1])
    assert vec.blocks[1].tobytes() == m.block()


def test_wrong_shapes_are_refused_naming_the_shape():
    vec = vfoot.VecMatch(3, threads=1)
    with pytest.raises(ValueError, match=r"shape \(3, 10\)"):
        vec.step(np.zeros((3, 5)), np.zeros((3, 10)))
    with pytest.raises(ValueError, match=r"shape \(3, 10\)"):
        vec.step(np.zeros((3, 10)), np.zeros(30))
    with pytest.raises(ValueError, match="one seed per match"):
        vfoot.VecMatch(3, seeds=[1, 2])
    # Only a library can be shared by every match of the batch.
    with pytest.raises(vfoot.AgentError, match="must be an agent library"):
        vfoot.VecMatch(3, opponent=SOURCE / "sdk" / "examples" / "example_team.py")


def test_batches_made_and_dropped_at_once_finish_cleanly():
    # Workers that start after their pool already ran, or stopped, must
    # neither miss the stop nor run a finished run's items again.
    for n in (1, 2, 3, 17):
        for _ in range(25):
            vec = vfoot.VecMatch(n, threads=6)
            vec.step(np.zeros((n, vec.steered)), np.zeros((n, vec.steered)))
            assert list(vec.ticks) == [1] * n
            del vec
