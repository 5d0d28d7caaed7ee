// What a window keeps besides its documents, and the refreshes that keep it true: the system's
// theme, the checker's status, and the editors' look after a change of either or of the
// preferences.
import type { AppInfo, CheckerStatus } from "../backend";
import type { Workspace } from "../documents/workspace";
import { reconfigureEditor } from "../editor/editor";
import { inferIndent } from "../editor/indent";
import { type Prefs, isDark } from "../prefs";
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

  private prefsApplied(previous: Prefs, next: Prefs): void {
    if (previous.indentWidth !== next.indentWidth || previous.indentWithTabs !== next.indentWithTabs) {
      for (const doc of this.ws.docs) {
        const text = doc.view.state.sliceDoc(0, REINDENT_CHARS);
        if (next.detectIndent && inferIndent(text)) continue;
        this.ws.setDocIndent(doc, { tabs: next.indentWithTabs, width: next.indentWidth });
      }
    }
    if (previous.spelling !== next.spelling || previous.spellInternational !== next.spellInternational) {
      this.configureAllCheckers();
    }
    this.ws.rerender();
  }
}

/** Pushes the display settings into every editor of the window. */
export function restyleEditors(ws: Workspace, prefs: Prefs, dark: boolean): void {
  for (const doc of ws.docs) reconfigureEditor(doc.view, prefs, dark);
}
