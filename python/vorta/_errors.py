"""The exceptions of the vorta module: one family under VortaError."""


class VortaError(Exception):
    """Anything vorta refuses or cannot do.

    Attributes:
        code: EPANET's error number where it has one (200: "syntax error", 110: "cannot
            solve the network hydraulic equations", ...), else 0.
        line: the line of the file the problem is on, else 0.
        element: the name of the node, link or field the problem is about, else "".
    """

    def __init__(self, message, code=0, line=0, element=""):
        super().__init__(message)
        self.code = code
        self.line = line
        self.element = element

    def __reduce__(self):
        # Keeps code, line and element when the exception crosses a process or a cluster.
        return (type(self), (str(self), self.code, self.line, self.element))


class FileError(VortaError):
    """A file that cannot be read: missing, not a regular file, unreadable, binary or empty."""


class InputError(VortaError):
    """A file that is read but refused: each problem of the file is in `problems`.

    `line`, `code` and `element` are those of the first problem.
    """

    def __init__(self, message, code=0, line=0, element="", problems=()):
        super().__init__(message, code, line, element)
        self.problems = list(problems)

    def __reduce__(self):
        return (type(self), (str(self), self.code, self.line, self.element, self.problems))


class EditError(VortaError):
    """A change that names no element or field, or whose value is refused."""


class SolveError(VortaError):
    """A network that cannot be solved as given (a singular system names its node)."""


class OptionsError(VortaError):
    """A solve or sweep option that is out of range or unknown."""


class DataError(VortaError):
    """Bytes that are not a network this module wrote (a damaged pickle)."""
