"""The examples in python/examples run, and do what they say."""
import os
import re
import subprocess
import sys

import vfoot
from conftest import MATCH, SOURCE, run

EXAMPLES = SOURCE / "python" / "examples"


def example(name, *args):
    done = subprocess.run([sys.executable, str(EXAMPLES / name), *map(str, args)], capture_output=True, text=True,
                          env=os.environ)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_the_scripted_team_beats_the_still_team():
    out = example("scripted_team.py", "--ticks", 6000)
    ours, theirs = map(int, re.search(r"scripted team (\d+) : (\d+) still team", out).groups())
    assert ours > theirs


def test_the_learner_improves_on_its_first_generation():
    out = example("cross_entropy.py", "--generations", 4, "--population", 16, "--episodes", 2, "--ticks", 3000)
    means = [float(x) for x in re.findall(r"mean policy +(-?[\d.]+)", out)]
    assert len(means) == 4 and means[-1] > means[0], out


def test_the_learner_is_the_same_whatever_the_threads():
    args = ("--generations", 2, "--population", 6, "--episodes", 2, "--ticks", 200)
    assert example("cross_entropy.py", *args, "--threads", 1) == example("cross_entropy.py", *args, "--threads", 3)


def test_the_analysis_tables_a_recording_of_the_runner(tmp_path):
    path = tmp_path / "m.vfr"
    run("vfoot-match", MATCH, "--seed", 3, "--ticks", 6000, "--in-process", "--record", path)
    out = example("analyse_recording.py", path)
    rows = dict((int(m[0]), m[1:]) for m in re.findall(r"^(\d)\s+(\d+)\s+(\d+)%\s+(\d+)$", out, re.M))
    assert set(rows) == {1, 2} and "6000 ticks" in out
    recorded = vfoot.read_recording(path)
    assert [int(rows[t][0]) for t in (1, 2)] == list(recorded.score[-1])
    assert sum(int(r[1]) for r in rows.values()) in (99, 100, 101)
