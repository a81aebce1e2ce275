"""A team given as a Python agent: in this interpreter (in-process) or in
its sandboxed host, it plays the match the library with its policy plays."""
import pytest

import vfoot
from conftest import MATCH, SOURCE

EXAMPLE_PY = SOURCE / "sdk" / "examples" / "example_team.py"


def played(team1, sandbox, ticks=1500):
    m = vfoot.Match(seed=7, team1=str(team1), team2=str(MATCH / "Team2.dll"), sandbox=sandbox)
    for _ in range(ticks):
        m.step()
    return m.state_hash(), m.score, m.faults


@pytest.mark.parametrize("sandbox", [False, True])
def test_python_agent_plays_the_librarys_match(sandbox):
    assert played(EXAMPLE_PY, sandbox) == played(MATCH / "Team1.dll", False)


def test_a_python_agent_that_cannot_import_is_refused_with_its_line(tmp_path):
    agent = tmp_path / "agent.py"
    agent.write_text("import no_such_module_anywhere\n")
    with pytest.raises(Exception, match=str(agent) + ":1: ModuleNotFoundError"):
        vfoot.Match(team1=str(tmp_path))
