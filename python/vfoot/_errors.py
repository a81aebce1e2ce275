"""The errors vfoot raises besides Python's own (ValueError for bad arguments)."""


class ConfigError(Exception):
    """A configuration file of the match folder is missing or wrong.

    The message is the line the programs print; ``file``, ``line`` (0 when
    no line is concerned) and ``reason`` say the same in parts.
    """

    def __init__(self, message: str, file: str = "", line: int = 0, reason: str = "") -> None:
        super().__init__(message)
        self.file = file
        self.line = line
        self.reason = reason


class AgentError(Exception):
    """A team's library cannot be played (missing, not loadable, no entry
    point), or the agent sandbox cannot run; the message gives the reason
    as the runner gives it."""


class RecordError(Exception):
    """A recording cannot be read or written; the message names the file."""
