// The row of tabs above the editors: one per document, then the new-document button.
import { type MouseEvent, memo, useCallback, useLayoutEffect, useRef } from "react";
import { type Doc, docTitle, needsSave } from "../documents/doc";
import "./tabbar.css";

export interface TabBarProps {
  docs: readonly Doc[];
  currentId: number;
  onActivate: (id: number) => void;
  onClose: (doc: Doc) => void;
  onCommand: (id: string) => void;
}

const MIDDLE_BUTTON = 1;

export function TabBar({ docs, currentId, onActivate, onClose, onCommand }: TabBarProps) {
  // The window renders at every key press with new handlers; the tabs get stable ones that call
  // the latest, so that only a tab whose title, state or place changed renders again.
  const latest = useRef({ onActivate, onClose });
  useLayoutEffect(() => {
    latest.current = { onActivate, onClose };
  });
  const activate = useCallback((id: number) => latest.current.onActivate(id), []);
  const close = useCallback((doc: Doc) => latest.current.onClose(doc), []);
  // Only the bar's own empty part makes a new document; a double click on a tab does not.
  const onDoubleClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onCommand("new");
  };
  return (
    <div className="tabbar" role="tablist" onDoubleClick={onDoubleClick}>
      {docs.map((doc) => (
        <Tab
          key={doc.id}
          doc={doc}
          title={docTitle(doc)}
          path={doc.path}
          dirty={needsSave(doc)}
          active={doc.id === currentId}
          onActivate={activate}
          onClose={close}
        />
      ))}
      <button
        type="button"
        className="newtab"
        title="Nouveau (Ctrl+N)"
        aria-label="Nouveau document"
        onClick={() => onCommand("new")}
      >
        +
      </button>
    </div>
  );
}

// A document record changes in place: what the tab shows travels beside it as plain values,
// which the memo compares.
interface TabProps {
  doc: Doc;
  title: string;
  path: string | null;
  dirty: boolean;
  active: boolean;
  onActivate: (id: number) => void;
  onClose: (doc: Doc) => void;
}

const Tab = memo(function Tab({ doc, title, path, dirty, active, onActivate, onClose }: TabProps) {
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== MIDDLE_BUTTON) return;
    // The browser would start its scrolling mode or paste.
    event.preventDefault();
    onClose(doc);
  };
  const onCloseClick = (event: MouseEvent<HTMLButtonElement>) => {
    event.stopPropagation();
    onClose(doc);
  };
  return (
    <div
      className={"tab" + (active ? " active" : "") + (dirty ? " dirty" : "")}
      role="tab"
      aria-selected={active}
      title={path ?? title}
      onClick={() => onActivate(doc.id)}
      onMouseDown={onMouseDown}
    >
      <span className="name">{title}</span>
      <button
        type="button"
        className="close"
        title="Fermer (Ctrl+W)"
        aria-label={`Fermer ${title}`}
        onClick={onCloseClick}
      >
        <span className="dot">●</span>
        <span className="x">×</span>
      </button>
    </div>
  );
});
