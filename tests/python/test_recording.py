"""Recordings and pictures from Python, checked against vfoot-replay."""
import csv
import io
import json

import numpy as np
import pytest

import vfoot
from conftest import MATCH, SOURCE, run
from png import read_png


def play(ticks, record=None):
    """Team 1 played by the example team, team 2 standing still, steered
    from Python with labels of its own: it concedes at tick 1925."""
    m = vfoot.Match(seed=21, team1=str(MATCH / "Team1.dll"))
    if record:
        m.record(record)
    for tick in range(ticks):
        m.step(np.zeros(5), np.zeros(5), labels=[f"r{tick % 100}"] * 5)
    return m


@pytest.fixture(scope="module")
def recorded(tmp_path_factory):
    """A recording of 2000 ticks with a goal, and the match at its end."""
    path = tmp_path_factory.mktemp("rec") / "m.vfr"
    m = play(2000, record=path)
    m.stop_recording()
    return path, m


def test_a_recording_from_python_passes_verify(recorded):
    path, m = recorded
    out = run("vfoot-replay", path, "--verify").stdout
    assert "identical" in out
    assert m.goals, "the fixture should score"


def test_read_recording_is_the_csv_export(recorded):
    path, m = recorded
    rec = vfoot.read_recording(path)
    text = run("vfoot-replay", path, "--csv").stdout
    rows = list(csv.DictReader(io.StringIO(text)))
    ticks, bodies = rec.x.shape
    assert (ticks, bodies) == (2001, 11) and len(rows) == ticks * bodies
    column = lambda name: np.array([float(r[name]) for r in rows]).reshape(ticks, bodies)
    for name in ("x", "y", "vx", "vy"):
        assert np.array_equal(getattr(rec, name), column(name)), name
    # The export gives the heading unfolded; Python gives it as agents see it.
    raw = column("heading")
    turns = np.trunc(raw / 6.28318530716)
    folded = np.where((raw > 0) & (raw <= 6.28318530716), raw, raw - turns * 6.28318530716)
    folded = np.where(folded > 0, folded, folded + 6.28318530716)
    assert np.array_equal(rec.heading, folded)
    labels = np.array([r["label"].encode() for r in rows]).reshape(ticks, bodies)
    assert np.array_equal(rec.label, labels.astype("S5"))
    assert np.array_equal(rec.score[:, 0], column("right")[:, 0].astype(int))
    scored = [int(r["tick"]) for r in rows if r["goal"] and r["body"] == "0"]
    assert list(rec.goals["tick"]) == scored == [g["tick"] for g in m.goals]
    assert rec.seed == 21 and rec.complete and rec.libraries[1] == ""


def test_a_recording_names_each_agent_as_the_runners_does(tmp_path):
    folder = tmp_path / "agent"
    folder.mkdir()
    (folder / "agent.py").write_bytes((SOURCE / "sdk" / "examples" / "example_team.py").read_bytes())
    script = f"js=/usr/bin/node {SOURCE / 'sdk' / 'examples' / 'stdio_team.js'}"
    for team2 in (MATCH / "Team2.dll", folder, script):
        m = vfoot.Match(seed=3, team2=str(team2))
        m.record(tmp_path / "py.vfr")
        m.step()
        m.stop_recording()
        run("vfoot-match", MATCH, "--seed", 3, "--ticks", 1, "--in-process", "--team2", team2,
            "--record", tmp_path / "cli.vfr")
        described = [json.loads(run("vfoot-replay", tmp_path / f, "--json", "--to", 0).stdout)["libraries"][1]
                     for f in ("py.vfr", "cli.vfr")]
        assert described[0] == described[1] and described[0]["sha256"], described


def test_a_whole_default_match_reads_to_its_end(tmp_path):
    path = tmp_path / "whole.vfr"
    result = json.loads(run("vfoot-match", MATCH, "--seed", 5, "--in-process", "--record", path, "--json").stdout)
    rec = vfoot.read_recording(path)
    assert rec.tick[-1] == result["ticks"] and rec.half[-1] == 3
    assert [int(g) for g in rec.goals["tick"]] == [g["tick"] for g in result["goals"]]
    assert tuple(rec.score[-1]) == (result["score"]["right"], result["score"]["left"])


def test_render_is_the_pictures_of_vfoot_replay(recorded, tmp_path):
    path, _ = recorded
    m = play(1930)  # just after the goal
    for labels in (0, 1, 2):
        png = tmp_path / f"at{labels}.png"
        run("vfoot-replay", path, "--png-at", 1930, png, "--dir", MATCH, "--labels", labels)
        picture = read_png(png)[:, :, :3]
        assert np.array_equal(m.render(labels), picture), f"labels={labels}"


def test_bad_recordings_raise_record_error(tmp_path):
    junk = tmp_path / "junk.vfr"
    junk.write_bytes(b"\0" * 64)
    for path in (junk, tmp_path / "missing.vfr", tmp_path):
        with pytest.raises(vfoot.RecordError, match=str(path.name)):
            vfoot.read_recording(path)


def test_recording_starts_at_a_kickoff(tmp_path):
    m = vfoot.Match(seed=2)
    m.step(np.zeros(10), np.zeros(10))
    with pytest.raises(ValueError, match="kickoff"):
        m.record(tmp_path / "late.vfr")
