// The modal dialog and the host that shows the head of the window's queue.
import { type KeyboardEvent, type ReactNode, useEffect, useId, useRef, useSyncExternalStore } from "react";
import "./modal.css";
import type { ModalQueue, ModalSpec } from "../documents/modalQueue";

const FIELDS = "input, select, textarea";
const TAB_STOPS = "input, select, textarea, button, a[href]";

/** The value of Escape and of the backdrop: the question's cancel value, else the last button's value. */
function cancelValue(question: ModalSpec): string {
  return question.cancel ?? question.buttons[question.buttons.length - 1]?.value ?? "cancel";
}

function primaryOf(question: ModalSpec) {
  return question.buttons.find((button) => button.kind === "primary");
}

function tabStops(dialog: HTMLElement): HTMLElement[] {
  return Array.from(dialog.querySelectorAll<HTMLElement>(TAB_STOPS)).filter(
    (el) => !(el as HTMLButtonElement).disabled,
  );
}

export function Modal({ question, onClose }: { question: ModalSpec; onClose: (value: string) => void }) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const titleId = useId();

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    // Without a primary button the keyboard starts on the cancelling one, so that a stray
    // Enter never runs a destructive answer such as dropping the user's edits.
    const buttons = dialog.querySelectorAll<HTMLElement>(".buttons button");
    const cancelling = question.buttons.findIndex((b) => b.value === cancelValue(question));
    const target =
      dialog.querySelector<HTMLElement>(FIELDS) ??
      dialog.querySelector<HTMLElement>(".buttons button.primary") ??
      buttons[cancelling] ??
      buttons[0];
    (target ?? dialog).focus();
  }, [question]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose(cancelValue(question));
    } else if (event.key === "Enter") {
      // A focused button answers Enter itself; a text area takes it as a line break.
      if (target.tagName === "TEXTAREA" || target.tagName === "BUTTON") return;
      const primary = primaryOf(question);
      if (!primary) return;
      event.preventDefault();
      onClose(primary.value);
    } else if (event.key === "Tab") {
      const stops = tabStops(event.currentTarget);
      if (stops.length === 0) return;
      event.preventDefault();
      const at = stops.indexOf(document.activeElement as HTMLElement);
      const last = stops.length - 1;
      const next = event.shiftKey ? (at <= 0 ? last : at - 1) : at < 0 || at === last ? 0 : at + 1;
      stops[next].focus();
    }
  };

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose(cancelValue(question));
      }}
    >
      <div
        ref={dialogRef}
        className={question.wide ? "modal wide" : "modal"}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        // Focusable, so a click on the dialog's own surface keeps the keyboard inside it.
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <h2 id={titleId}>{question.title}</h2>
        <div className="modal-body">{question.body as ReactNode}</div>
        <div className="buttons">
          {question.buttons.map((button, index) => (
            <button
              key={index}
              type="button"
              className={button.kind}
              onClick={() => onClose(button.value)}
            >
              {button.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}

/** Shows the head of `queue`; each new head is a fresh dialog. */
export function ModalHost({ queue }: { queue: ModalQueue }) {
  const { head, serial } = useSyncExternalStore(queue.subscribe, queue.getSnapshot);
  if (!head) return null;
  return <Modal key={serial} question={head} onClose={(value) => queue.answer(head, value)} />;
}
