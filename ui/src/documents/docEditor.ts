// A document's editor: its state always, a view only while its tab is shown. A view costs the
// page far more than the text it shows (its lines on screen, its plugins, the engine's layers),
// so a hidden document keeps its state (text, selection, undo history, remarks, settings) and
// the place it was scrolled to, and gets a new view when its tab is shown again.
import { type EditorState, type StateEffect, Transaction, type TransactionSpec } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import type { EditorTarget } from "../editor/editor";

export class DocEditor implements EditorTarget {
  private shownView: EditorView | null;
  /** The state while there is no view; the view's own state is the current one otherwise. */
  private heldState: EditorState;
  /** Where the view was scrolled when it went. */
  private scroll: StateEffect<unknown> | undefined;

  /**
   * `changed` hears what the view's own update listener would while there is no view: a
   * change of the text or of the selection.
   */
  constructor(
    state: EditorState,
    private readonly changed: (docChanged: boolean) => void,
  ) {
    this.shownView = null;
    this.heldState = state;
    // Commands take dispatch apart from its editor, as a view's own.
    this.dispatch = this.dispatch.bind(this);
  }

  get state(): EditorState {
    return this.shownView?.state ?? this.heldState;
  }

  /** The view, while the document is shown. */
  get view(): EditorView | null {
    return this.shownView;
  }

  /** A transaction of the current state, or the specs of one, as a view takes them. */
  dispatch(...input: (Transaction | TransactionSpec)[]): void {
    const [first] = input;
    const made = input.length === 1 && first instanceof Transaction ? first : null;
    if (this.shownView) {
      this.shownView.dispatch(made ?? this.shownView.state.update(...(input as TransactionSpec[])));
      return;
    }
    const tr = made ?? this.heldState.update(...(input as TransactionSpec[]));
    if (tr.startState !== this.heldState) throw new RangeError("La transaction ne part pas de l'état du document.");
    this.heldState = tr.state;
    // The kept scroll place is not mapped: a hidden document's text changes only when it is
    // read again, a replacement of the whole text, after which the same place is shown.
    if (tr.docChanged || tr.selection) this.changed(tr.docChanged);
  }

  /**
   * The view, made in parent when it has none: at the top the first time, where the document
   * was last scrolled to after.
   */
  show(parent: HTMLElement): EditorView {
    this.shownView ??= new EditorView({ state: this.heldState, parent, scrollTo: this.scroll });
    return this.shownView;
  }

  /** Lets the view go, keeping its state and its scroll place. */
  hide(): void {
    if (this.shownView) this.scroll = this.shownView.scrollSnapshot();
    this.destroy();
  }

  /** Lets the view go for good, keeping its state: no scroll place to read from the layout. */
  destroy(): void {
    const view = this.shownView;
    if (!view) return;
    this.heldState = view.state;
    this.shownView = null;
    view.destroy();
  }
}
