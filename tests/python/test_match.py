"""One match stepped from Python: the runner's results, save and restore,
and the refusals of bad input."""
import numpy as np
import pytest

import vfoot
from conftest import MATCH, SOURCE, fnv1a, runner_hashes


@pytest.mark.parametrize("seed", [7, 1234567])
def test_example_team_commands_from_python_give_the_runners_hashes(seed, example_team):
    ticks = 300
    m = vfoot.Match(seed=seed)
    chained = fnv1a(m.block())
    for _ in range(ticks):
        turn, accel, labels = example_team.commands(m)
        m.step(turn, accel, labels=labels)
        chained = fnv1a(m.block(), chained)
    assert (chained, m.state_hash()) == runner_hashes(seed, ticks)


def test_library_teams_in_process_and_sandboxed_give_the_runners_state(example_library):
    expected = runner_hashes(11, 200)[1]
    for sandbox in (False, True):
        m = vfoot.Match(seed=11, team1=example_library, team2=example_library, sandbox=sandbox)
        assert m.steered == 0
        for _ in range(200):
            m.step()
        assert m.state_hash() == expected, f"sandbox={sandbox}"


def test_save_step_restore_step_again_gives_identical_states():
    m = vfoot.Match(seed=3)
    rng = np.random.default_rng(5)
    commands = [(rng.uniform(-0.1, 0.1, m.steered), rng.uniform(-0.01, 0.01, m.steered)) for _ in range(400)]
    for turn, accel in commands[:100]:
        m.step(turn, accel)
    saved = m.save()
    bodies_then = m.bodies.copy()

    hashes = []
    for turn, accel in commands[100:]:
        m.step(turn, accel)
        hashes.append(m.state_hash())
    goals = m.goals

    m.restore(saved)
    assert m.tick == 100 and np.array_equal(m.bodies, bodies_then)
    again = []
    for turn, accel in commands[100:]:
        m.step(turn, accel)
        again.append(m.state_hash())
    assert again == hashes and m.goals == goals


def test_reset_with_a_seed_is_the_match_loaded_with_it():
    fresh = vfoot.Match(seed=99)
    m = vfoot.Match(seed=5)
    z = np.zeros(m.steered)
    for _ in range(50):
        m.step(z + 0.05, z + 0.01)
    m.reset(seed=99)
    assert (m.tick, m.half, m.score, m.seed) == (0, 1, (0, 0), 99)
    assert m.state_hash() == fresh.state_hash() and m.block() == fresh.block()


def test_bodies_is_a_live_view_of_the_match():
    m = vfoot.Match(seed=2)
    bodies = m.bodies
    assert bodies.dtype.names == ("x", "y", "vx", "vy", "heading", "radius", "team")
    assert list(bodies["team"]) == [0] + [1] * 5 + [2] * 5
    start = bodies["x"].copy()
    for _ in range(5):
        m.step(np.zeros(m.steered), np.full(m.steered, 0.01))
    assert not np.array_equal(bodies["x"], start)
    assert np.all(bodies["vx"][1:6] > 0)
    assert np.all((bodies["heading"] > 0) & (bodies["heading"] <= 2 * np.pi))
    with pytest.raises(ValueError):
        bodies["x"][0] = 1.0


def test_non_finite_commands_are_played_as_zero_and_counted():
    a, b = vfoot.Match(seed=4), vfoot.Match(seed=4)
    turn = np.zeros(a.steered)
    accel = np.full(a.steered, 0.01)
    bad_turn, bad_accel = turn.copy(), accel.copy()
    bad_turn[0], bad_accel[3] = np.nan, np.inf
    zeroed = accel.copy()
    zeroed[[0, 3]] = 0.0
    a.step(bad_turn, bad_accel)
    b.step(turn, zeroed)
    assert a.state_hash() == b.state_hash()
    assert a.faults == ({"non_finite": 2}, {})


@pytest.mark.parametrize("turn, message", [
    (np.zeros(9), r"shape \(10,\)"),
    (np.zeros((10, 1)), r"shape \(10,\)"),
    (np.array(["a"] * 10), r"shape \(10,\).*dtype"),
    (np.zeros(10, dtype=complex), "dtype"),
    ("fast", "float64"),
])
def test_wrong_commands_are_refused_naming_the_shape(turn, message):
    m = vfoot.Match(seed=1)
    before = m.state_hash()
    with pytest.raises(ValueError, match=message):
        m.step(turn, np.zeros(10))
    assert m.state_hash() == before


def test_other_real_dtypes_are_taken_as_float64():
    a, b = vfoot.Match(seed=1), vfoot.Match(seed=1)
    a.step(np.full(10, 0.25, dtype=np.float32), np.ones(10, dtype=np.int32))
    b.step(np.full(10, 0.25), np.ones(10))
    assert a.state_hash() == b.state_hash()


def test_a_finished_match_asks_for_reset(tmp_path):
    folder = tmp_path / "short"
    folder.mkdir()
    for name in ("TEAM1.cfg", "TEAM2.cfg"):
        (folder / name).write_bytes((MATCH / name).read_bytes())
    rules = (MATCH / "arg.cfg").read_text().replace("(1200)", "(1)")
    (folder / "arg.cfg").write_text(rules)
    m = vfoot.Match(folder, seed=1)
    z = np.zeros(m.steered)
    while not m.done:
        m.step(z, z)
    assert (m.half, m.tick) == (3, 40)  # a half ends on the tick its clock passes 1 s
    with pytest.raises(ValueError, match=r"reset\(\)"):
        m.step(z, z)
    m.reset()
    m.step(z, z)
    assert m.tick == 1


@pytest.mark.parametrize("damage", [
    lambda b: b[:-1],                                # cut short
    lambda b: b[:40] + bytes([b[40] ^ 1]) + b[41:],  # one bit changed
    lambda b: b"not a save" + b,
    lambda b: b"",
])
def test_a_damaged_save_is_refused_and_the_match_unchanged(damage):
    m = vfoot.Match(seed=8)
    saved = m.save()
    m.step(np.zeros(10), np.full(10, 0.01))
    before = m.state_hash()
    with pytest.raises(ValueError):
        m.restore(damage(saved))
    assert m.state_hash() == before


def test_a_save_of_another_model_is_refused(tmp_path):
    folder = tmp_path / "wide"
    folder.mkdir()
    for name in ("TEAM1.cfg", "TEAM2.cfg"):
        (folder / name).write_bytes((MATCH / name).read_bytes())
    (folder / "arg.cfg").write_text((MATCH / "arg.cfg").read_text().replace("(400)", "(420)"))
    other = vfoot.Match(folder, seed=8).save()
    m = vfoot.Match(seed=8)
    before = m.state_hash()
    with pytest.raises(ValueError, match="another match"):
        m.restore(other)
    assert m.state_hash() == before


def test_configuration_errors_name_file_line_and_reason(tmp_path):
    for name in ("TEAM1.cfg", "TEAM2.cfg"):
        (tmp_path / name).write_bytes((MATCH / name).read_bytes())
    (tmp_path / "arg.cfg").write_text((MATCH / "arg.cfg").read_text().replace("(350)", "(35/0)"))
    with pytest.raises(vfoot.ConfigError) as caught:
        vfoot.Match(tmp_path)
    error = caught.value
    assert error.file.endswith("arg.cfg") and error.line == 8 and error.reason
    # The message names no program: the module is no program of ours.
    assert str(error).startswith(f"{tmp_path / 'arg.cfg'}:8: {error.reason}"), str(error)


def test_a_python_agent_file_plays_in_the_sandbox(example_library):
    agent = str(SOURCE / "sdk" / "examples" / "example_team.py")
    m = vfoot.Match(seed=11, team1=agent, team2=example_library, sandbox=True)
    for _ in range(200):
        m.step(np.zeros(0), np.zeros(0))
    assert m.state_hash() == runner_hashes(11, 200)[1]


def test_a_program_given_as_an_interpreter_command_plays(monkeypatch):
    # Its script named relative to the working folder, as on a command line.
    monkeypatch.chdir(SOURCE / "sdk" / "examples")
    # The program is started from this process: not with the sanitizer
    # runtime a sanitizer build preloads into Python.
    monkeypatch.delenv("LD_PRELOAD", raising=False)
    command = "js=/usr/bin/node stdio_team.js"
    hashes = []
    for team2, sandbox in ((command, False), (command, True), (None, False)):
        m = vfoot.Match(seed=3, team2=team2, sandbox=sandbox)
        for _ in range(40):
            m.step()
        assert m.faults == ({}, {})
        hashes.append(m.state_hash())
    # The same play in and out of the sandbox, and not that of a still team.
    assert hashes[0] == hashes[1] != hashes[2]


def test_a_library_that_does_not_load_gives_the_runners_reason(tmp_path):
    junk = tmp_path / "junk.so"
    junk.write_text("not a library")
    for sandbox in (False, True):
        with pytest.raises(vfoot.AgentError, match=r"team 2 has no agent: .*junk\.so"):
            vfoot.Match(seed=1, team2=str(junk), sandbox=sandbox)
