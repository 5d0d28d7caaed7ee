// What a window keeps besides its documents, and the refreshes that keep it true: the system's
// theme, the checker's status, and everything a change of the preferences does to the window.
import type { AppInfo, CheckerStatus } from "../backend";
import type { Workspace } from "../documents/workspace";
import { reconfigureEditor } from "../editor/editor";
import { inferIndent } from "../editor/indent";
import { type Prefs, isDark } from "../prefs";
import { currentWindow } from "../shell/window";
import { PrefsStore } from "./prefsStore";

/** How much of a text the indentation check reads when the preferences change. */
const REINDENT_CHARS = 200_000;

export const DARK_QUERY = "(prefers-color-scheme: dark)";

export class WindowState {
  readonly prefs: PrefsStore;
  systemDark: boolean | null = null;
  /** Whether the native side could tell the system's theme. */
  nativeTheme = false;
  appInfo: AppInfo | null = null;
  checker: CheckerStatus | null = null;
  /** The preferences and darkness the page and its editors show, once the preferences are in. */
  private shown: { prefs: Prefs; dark: boolean } | null = null;

  constructor(
    readonly ws: Workspace,
    /** Sets every document's checker state again. */
    readonly configureAllCheckers: () => void,
  ) {
    this.prefs = new PrefsStore(
      (prefs) => ws.backend.prefsSave(prefs),
      (previous, next) => this.prefsApplied(previous, next),
    );
  }

  dark(): boolean {
    return isDark(this.prefs.current.theme, this.systemDark);
  }

  async refreshSystemTheme(): Promise<void> {
    const theme = await this.ws.backend.systemTheme().catch(() => null);
    this.nativeTheme = theme !== null;
    this.systemDark = this.nativeTheme ? theme === "dark" : matchMedia(DARK_QUERY).matches;
    this.showLook();
    this.ws.rerender();
  }

  /** Reads the checker's status again; answers the status it replaced. */
  async refreshCheckerStatus(): Promise<CheckerStatus | null> {
    const previous = this.checker;
    this.checker = await this.ws.backend.kelucorrectStatus().catch(() => null);
    this.configureAllCheckers();
    this.ws.rerender();
    return previous;
  }

  /** What a change of the preferences does to the window. */
  private prefsApplied(previous: Prefs, next: Prefs): void {
    if (previous.indentWidth !== next.indentWidth || previous.indentWithTabs !== next.indentWithTabs) {
      for (const doc of this.ws.docs) {
        const text = doc.editor.state.sliceDoc(0, REINDENT_CHARS);
        if (next.detectIndent && inferIndent(text)) continue;
        this.ws.setDocIndent(doc, { tabs: next.indentWithTabs, width: next.indentWidth });
      }
    }
    if (previous.spelling !== next.spelling || previous.spellInternational !== next.spellInternational) {
      this.configureAllCheckers();
    }
    this.showLook();
    this.ws.rerender();
  }

  /**
   * The page's colours, every editor's display settings and the window's own theme, from the
   * preferences and the system's theme; nothing is redone while neither changed.
   */
  private showLook(): void {
    if (!this.prefs.loaded) return;
    const prefs = this.prefs.current;
    const dark = this.dark();
    if (this.shown?.prefs === prefs && this.shown.dark === dark) return;
    this.shown = { prefs, dark };
    const root = document.documentElement;
    root.classList.toggle("dark", dark);
    root.style.colorScheme = dark ? "dark" : "light";
    for (const doc of this.ws.docs) reconfigureEditor(doc.editor, prefs, dark);
    const theme = prefs.theme === "system" && !this.nativeTheme ? null : dark ? "dark" : "light";
    currentWindow().setTheme(theme).catch(() => undefined);
  }
}
