"""The codes of Solution.status."""

import enum


class LinkStatus(enum.IntEnum):
    """A link's status at the end of a solve, as the codes of Solution.status hold it.

    CLOSED: closed by its input status, or a check valve shut against reverse flow.
    OPEN: open. ACTIVE: a valve controlling to its setting.
    TEMP_CLOSED: a pump or valve closed because it cannot deliver.
    XHEAD: a pump closed because it cannot deliver the head asked of it.
    XFLOW: a pump or FCV that cannot deliver the flow asked of it.
    XPRESSURE: a PRV or PSV that cannot deliver its setting.
    """

    CLOSED = 0
    OPEN = 1
    ACTIVE = 2
    TEMP_CLOSED = 3
    XHEAD = 4
    XFLOW = 5
    XPRESSURE = 6


# The names vorta solve --json gives the statuses.
STATUS_NAMES = [s.name.lower() for s in LinkStatus]
