// The window's queue of modal questions and messages: one dialog on screen at a time, in the
// order asked, each caller waiting for the value of the button chosen in its own dialog.

/** Plain text (always shown as text) or an element that the dialog renders; flows never look inside. */
export type ModalBody = string | object;

export interface ModalButton {
  label: string;
  value: string;
  kind?: "primary" | "danger";
}

export interface ModalOptions {
  /** Value answered on Escape or a press on the backdrop. */
  cancel?: string;
  /** Uses the wider maximum width. */
  wide?: boolean;
}

export interface ModalSpec extends ModalOptions {
  /** The heading, also the dialog's accessible name. */
  title: string;
  body: ModalBody;
  buttons: readonly ModalButton[];
  resolve: (value: string) => void;
}

/** What the dialog host renders: the head of the queue and how many dialogs closed before it. */
export interface ModalSnapshot {
  head: ModalSpec | null;
  serial: number;
}

const OK_BUTTON: ModalButton = { label: "OK", value: "ok", kind: "primary" };

export class ModalQueue {
  private readonly waiting: ModalSpec[] = [];
  private readonly listeners = new Set<() => void>();
  private snapshot: ModalSnapshot = { head: null, serial: 0 };

  /** `refocus` gives the keyboard back to the document once no dialog is left. */
  constructor(private readonly refocus: () => void = () => {}) {}

  ask(
    title: string,
    body: ModalBody,
    buttons: readonly ModalButton[],
    options: ModalOptions = {},
  ): Promise<string> {
    return new Promise((resolve) => {
      this.waiting.push({ title, body, buttons, ...options, resolve });
      if (this.waiting.length === 1) this.publish(this.snapshot.serial);
    });
  }

  showMessage(title: string, body: ModalBody): Promise<string> {
    return this.ask(title, body, [OK_BUTTON]);
  }

  /** Closes `question` with `value` when it is the dialog on screen; a late answer is ignored. */
  answer(question: ModalSpec, value: string): void {
    if (this.waiting[0] !== question) return;
    this.waiting.shift();
    this.publish(this.snapshot.serial + 1);
    question.resolve(value);
    requestAnimationFrame(() => {
      // A question asked meanwhile keeps the focus it took.
      if (this.waiting.length === 0) this.refocus();
    });
  }

  isOpen(): boolean {
    return this.waiting.length > 0;
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): ModalSnapshot => this.snapshot;

  private publish(serial: number): void {
    this.snapshot = { head: this.waiting[0] ?? null, serial };
    for (const listener of this.listeners) listener();
  }
}
