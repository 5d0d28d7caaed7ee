// The row of tabs above the editors: one per document, then the new-document button.
import type { MouseEvent } from "react";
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
          active={doc.id === currentId}
          onActivate={onActivate}
          onClose={onClose}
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

interface TabProps {
  doc: Doc;
  active: boolean;
  onActivate: (id: number) => void;
  onClose: (doc: Doc) => void;
}

function Tab({ doc, active, onActivate, onClose }: TabProps) {
  const title = docTitle(doc);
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
      className={"tab" + (active ? " active" : "") + (needsSave(doc) ? " dirty" : "")}
      role="tab"
      aria-selected={active}
      title={doc.path ?? title}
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
}
