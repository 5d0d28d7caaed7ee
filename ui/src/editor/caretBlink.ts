// The drawn caret's blink. The stylesheet's stepped animation makes the web view run its
// animation clock at every frame while a window has the focus, about 60-90 ms of processor
// time a second for two visible changes; a timer that flips the caret layer at the same rate
// costs two small paints. Like the desktop's own text fields, the caret stops blinking and
// stays shown once nothing has been typed, moved or focused for a while, so that an idle
// window costs nothing.
import { getDrawSelectionConfig, EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";

const HIDDEN = "cm-caretHidden";
// The toolkit's default for how long its text fields blink without input.
const BLINK_FOR_MS = 10_000;

class CaretBlink {
  private timer: ReturnType<typeof setInterval> | undefined;
  private layer: HTMLElement | null = null;

  constructor(private readonly view: EditorView) {
    this.restart();
  }

  update(update: ViewUpdate): void {
    // As with the animation it replaces, moving the caret or typing shows it at once.
    if (update.selectionSet || update.docChanged || update.focusChanged) this.restart();
  }

  destroy(): void {
    clearInterval(this.timer);
  }

  private cursorLayer(): HTMLElement | null {
    this.layer ??= this.view.scrollDOM.querySelector<HTMLElement>(":scope > .cm-cursorLayer");
    return this.layer;
  }

  private restart(): void {
    this.stop();
    const half = (getDrawSelectionConfig(this.view.state).cursorBlinkRate ?? 0) / 2;
    if (!this.view.hasFocus || half <= 0) return;
    // The flip that comes at or past the time limit ends the blink instead.
    let flipsLeft = Math.ceil(BLINK_FOR_MS / half);
    this.timer = setInterval(() => {
      flipsLeft -= 1;
      if (flipsLeft > 0) this.cursorLayer()?.classList.toggle(HIDDEN);
      else this.stop();
    }, half);
  }

  // Ends the blink with the caret shown.
  private stop(): void {
    clearInterval(this.timer);
    this.cursorLayer()?.classList.remove(HIDDEN);
  }
}

export const caretBlink = [
  ViewPlugin.fromClass(CaretBlink),
  EditorView.theme({
    "&.cm-focused > .cm-scroller > .cm-cursorLayer": { animation: "none !important" },
    "& > .cm-scroller > .cm-cursorLayer.cm-caretHidden": { opacity: "0" },
  }),
];
