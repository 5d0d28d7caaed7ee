// The small pop-up list of the status bar: optional filter field, keyboard highlight, pick.
import { type KeyboardEvent, useEffect, useRef, useState } from "react";
import "./picker.css";

export interface PickerItem {
  id: string;
  label: string;
  checked?: boolean;
  /** A section title, not selectable. */
  header?: boolean;
}

export interface PickerProps {
  items: readonly PickerItem[];
  /** Left edge, in CSS pixels, of the status item that opened the picker. */
  x: number;
  filter: boolean;
  /** Elements matching this selector are not outside: the item that opened the pop-up toggles it. */
  keepOpenOn?: string;
  onPick: (id: string) => void;
  onClose: () => void;
}

const POPUP_ROOM = 300;
const EDGE = 4;

/** With a filter text, the matching items without headers; otherwise every item. */
function visibleRows(
  items: readonly PickerItem[],
  filterText: string,
): readonly PickerItem[] {
  const needle = filterText.trim().toLowerCase();
  if (needle === "") return items;
  return items.filter((item) => !item.header && item.label.toLowerCase().includes(needle));
}

function pickerLeft(x: number, windowWidth: number): number {
  return Math.max(EDGE, Math.min(x, windowWidth - POPUP_ROOM));
}

export function Picker({ items, x, filter, keepOpenOn, onPick, onClose }: PickerProps) {
  const [filterText, setFilterText] = useState("");
  const [highlight, setHighlight] = useState<number | null>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const filterRef = useRef<HTMLInputElement>(null);

  const rows = visibleRows(items, filterText);
  const selectable = rows.filter((row) => !row.header);
  const highlighted = highlight === null ? undefined : selectable[highlight];

  useEffect(() => {
    (filterRef.current ?? popupRef.current)?.focus();
    const list = popupRef.current?.querySelector(".popup-list");
    const start = list?.querySelector(".item.checked") ?? list?.querySelector(".item");
    start?.scrollIntoView({ block: "nearest" });
  }, []);

  // A long list follows the keyboard highlight.
  useEffect(() => {
    popupRef.current?.querySelector(".item.sel")?.scrollIntoView({ block: "nearest" });
  }, [highlight, filterText]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (popupRef.current?.contains(target)) return;
      if (keepOpenOn && target instanceof Element && target.closest(keepOpenOn)) return;
      onClose();
    };
    window.addEventListener("mousedown", onPress, true);
    return () => window.removeEventListener("mousedown", onPress, true);
  }, [onClose, keepOpenOn]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const n = selectable.length;
    switch (event.key) {
      case "Escape":
        event.preventDefault();
        onClose();
        break;
      case "ArrowDown":
        event.preventDefault();
        setHighlight(n === 0 ? null : highlight === null ? 0 : (highlight + 1) % n);
        break;
      case "ArrowUp":
        event.preventDefault();
        setHighlight(n === 0 ? null : highlight === null ? n - 1 : (highlight - 1 + n) % n);
        break;
      case "Enter":
        if (highlighted) onPick(highlighted.id);
        else if (highlight === null && n === 1) onPick(selectable[0].id);
        break;
    }
  };

  const onFilter = (text: string) => {
    setFilterText(text);
    setHighlight(visibleRows(items, text).some((row) => !row.header) ? 0 : null);
  };

  return (
    <div
      ref={popupRef}
      className="popup"
      style={{ left: pickerLeft(x, window.innerWidth) }}
      tabIndex={-1}
      onKeyDown={onKeyDown}
    >
      {filter && (
        <input
          ref={filterRef}
          className="popup-filter"
          placeholder="Filtrer…"
          value={filterText}
          onChange={(event) => onFilter(event.target.value)}
        />
      )}
      <div className="popup-list" role="menu">
        {rows.length === 0 && <div className="header">Aucun résultat</div>}
        {rows.map((row, index) =>
          row.header ? (
            <div key={index} className="header">
              {row.label}
            </div>
          ) : (
            <div
              key={index}
              role="menuitemradio"
              aria-checked={row.checked === true}
              className={
                "item" + (row.checked ? " checked" : "") + (row === highlighted ? " sel" : "")
              }
              onClick={() => onPick(row.id)}
            >
              <span className="check">{row.checked ? "✓" : ""}</span>
              {row.label}
            </div>
          ),
        )}
      </div>
    </div>
  );
}
