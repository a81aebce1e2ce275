"""Shared fixtures of the Python tests: where the build put the programs
and the default match, a runner for them, and the example team called
through ctypes exactly as the simulator calls an agent."""
import ctypes
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

BIN = Path(os.environ["VFOOT_BIN"])
MATCH = Path(os.environ["VFOOT_MATCH"])
SOURCE = Path(os.environ["VFOOT_SOURCE"])
AGENT_FOLDERS = Path(os.environ["VFOOT_AGENT_FOLDERS"])

HEADER_BYTES = 90
RECORD_BYTES = 53
LABEL_AT = 48


def run(program, *args, check=True):
    """Runs a built program; its completed process (text output)."""
    # A sanitizer build preloads the shared sanitizer runtime into Python;
    # the programs carry their own, which two runtimes would break.
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    done = subprocess.run([str(BIN / program), *map(str, args)], capture_output=True, text=True, env=env)
    if check and done.returncode != 0:
        raise AssertionError(f"{program} {args} exited {done.returncode}: {done.stderr}")
    return done


def runner_hashes(seed, ticks):
    """(snapshot hash, state hash) as vfoot-match --hash prints them for
    the default match with the example team on both sides."""
    out = run("vfoot-match", MATCH, "--seed", seed, "--ticks", ticks, "--hash", "--in-process").stdout
    lines = dict(line.rsplit(" ", 1) for line in out.splitlines() if " hash " in line)
    return int(lines["snapshot hash"], 16), int(lines["state hash"], 16)


def fnv1a(data, h=14695981039346656037):
    for byte in data:
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


class ExampleTeam:
    """Both sides of the example team's library, called for every robot
    on a fresh copy of the block with the labels of earlier calls kept, as
    the simulator's agent phase does."""

    def __init__(self):
        self.lib = ctypes.CDLL(str(MATCH / "Team1.dll"))
        entry = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_int32,
                                 ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double))
        self.entries = [entry(("Team1_Agent", self.lib)), entry(("Team2_Agent", self.lib))]

    def commands(self, match):
        view = bytearray(match.block())
        k = match.robots_per_team
        turn, accel, labels = np.zeros(2 * k), np.zeros(2 * k), []
        for team in (0, 1):
            for number in range(1 + team * k, 1 + (team + 1) * k):
                copy = (ctypes.c_ubyte * len(view)).from_buffer_copy(view)
                t, a = ctypes.c_double(0.0), ctypes.c_double(0.0)
                self.entries[team](ctypes.addressof(copy), number, ctypes.byref(t), ctypes.byref(a))
                at = HEADER_BYTES + RECORD_BYTES * number + LABEL_AT
                view[at:at + 5] = bytes(copy)[at:at + 5]
                turn[number - 1], accel[number - 1] = t.value, a.value
                labels.append(bytes(view[at:at + 5]))
        return turn, accel, labels


@pytest.fixture(scope="session")
def example_team():
    return ExampleTeam()


@pytest.fixture(scope="session")
def example_library():
    return str(MATCH / "Team1.dll")


@pytest.fixture(scope="session")
def faulty_library():
    """A library whose team 2 fails by robot number, in a 5 v 5 match:
    robot 6 runs an illegal instruction, 7 overflows its stack, 8 raises a
    bus error, 9 changes the floating-point environment, 10 traps a float
    division."""
    return str(AGENT_FOLDERS / "faulty" / "Team1.dll")
