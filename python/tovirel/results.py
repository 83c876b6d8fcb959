"""The base of the result types: frozen dataclasses of arrays that become a pandas DataFrame
with the command line's column names (units in brackets) and show as a table in a notebook."""

from __future__ import annotations

import dataclasses
import html
from typing import Any, ClassVar

import numpy as np


@dataclasses.dataclass(frozen=True, eq=False)
class Result:
    """Fields named in ``_COLUMNS`` (field name -> column name with its unit) become columns of
    ``to_frame()``; those in ``_EXACT`` only when the exact physics was asked for."""

    _COLUMNS: ClassVar[dict[str, str]] = {}
    _EXACT: ClassVar[tuple[str, ...]] = ()
    # Single values beside the columns (field name -> name with its unit), shown under the table.
    _SCALARS: ClassVar[dict[str, str]] = {}

    def _columns(self) -> dict[str, str]:
        asked = getattr(self, "exact", True)
        return {name: column for name, column in self._COLUMNS.items()
                if asked or name not in self._EXACT}

    def _index(self) -> Any:
        return None

    def to_frame(self) -> Any:
        """The results as a pandas DataFrame, one row per point, row or balance.

        Returns
        -------
        pandas.DataFrame
            A column per result, named as the command line names it (``"F12 [N]"``).
        """
        import pandas
        data = {column: np.ravel(getattr(self, name)) for name, column in self._columns().items()}
        return pandas.DataFrame(data, index=self._index())

    def _repr_html_(self) -> str:
        frame = self.to_frame()
        shown = frame if len(frame) <= 20 else frame.head(20)
        warned = getattr(self, "warnings", ())
        notes = "".join(f"<p>{html.escape(label)} = {float(getattr(self, name)):.6g}</p>"
                        for name, label in self._SCALARS.items())
        notes += "".join(f"<p>warning: {html.escape(text)}</p>" for text in warned)
        more = f"<p>{len(frame)} rows</p>" if len(frame) > 20 else ""
        return (f"<p><b>{type(self).__name__}</b></p>" + shown.to_html(max_rows=20)
                + more + notes)
