// A page for end-to-end checks of the page's modules in a real window of the program: it holds
// the editor core, the language table and the dialog queue, as the program's own page does, and
// answers the checks that the tests run in it.
import { defaultHighlightStyle, forceParsing, syntaxHighlighting } from "@codemirror/language";
import { Compartment } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { createRoot } from "react-dom/client";
import { backend } from "../../ui/src/backend";
import { windowLabel } from "../../ui/src/shell/core";
import { allWindows } from "../../ui/src/shell/window";
import { ModalHost } from "../../ui/src/components/Modal";
import { ModalQueue } from "../../ui/src/components/modalQueue";
import { LANGUAGES } from "../../ui/src/languages";
import { SAMPLES } from "./samples";

// Every console error or warning and every uncaught failure of the page, in order.
const problems: string[] = [];
for (const level of ["error", "warn"] as const) {
  const original = console[level].bind(console);
  console[level] = (...args: unknown[]) => {
    problems.push(`console.${level}: ${args.map(String).join(" ")}`);
    original(...args);
  };
}
addEventListener("error", (event) => problems.push(`error: ${event.message}`));
addEventListener("unhandledrejection", (event) => problems.push(`rejection: ${String(event.reason)}`));

const language = new Compartment();
const view = new EditorView({
  parent: document.getElementById("editor")!,
  extensions: [language.of([]), syntaxHighlighting(defaultHighlightStyle)],
});
const queue = new ModalQueue(() => view.focus());
createRoot(document.getElementById("root")!).render(<ModalHost queue={queue} />);

const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
const preloads = () =>
  [...document.querySelectorAll('link[rel="modulepreload"]')].map((link) => link.getAttribute("href") ?? "");

interface LanguageResult {
  id: string;
  /** Coloured pieces of the sample in the window, or the loader's failure. */
  spans?: number;
  error?: string;
}

async function loadEach(): Promise<LanguageResult[]> {
  const results: LanguageResult[] = [];
  for (const lang of LANGUAGES) {
    try {
      view.dispatch({
        changes: { from: 0, to: view.state.doc.length, insert: SAMPLES[lang.id] ?? "" },
        effects: language.reconfigure(lang.load ? await lang.load() : []),
      });
      forceParsing(view, view.state.doc.length, 5000);
      await nextFrame();
      results.push({ id: lang.id, spans: view.contentDOM.querySelectorAll(".cm-line span[class]").length });
    } catch (error) {
      results.push({ id: lang.id, error: String(error) });
    }
  }
  return results;
}

let answers: Promise<string[]> | null = null;

const checks = {
  /** Loads every language in turn into the editor. */
  async languages() {
    const before = preloads();
    const results = await loadEach();
    return { before, results, preloads: preloads(), problems };
  },
  /** Asks two questions at once; the test answers them from the keyboard. */
  async ask() {
    view.focus();
    answers = Promise.all([
      queue.ask("Enregistrer les modifications ?", "Le document a changé.", [
        { label: "Enregistrer", value: "save", kind: "primary" },
        { label: "Ne pas enregistrer", value: "discard", kind: "danger" },
        { label: "Annuler", value: "cancel" },
      ]),
      queue.showMessage("Enregistrement impossible", "Le dossier est en lecture seule."),
    ]);
  },
  /** The text of a UTF-8 file read through the page's command wrappers. */
  async readText(path: string) {
    return (await backend.readText(path, "UTF-8", true)).text;
  },
  /** Saves text in UTF-8 without a mark through the page's command wrappers. */
  async writeText(path: string, text: string) {
    return backend.writeText(path, text, "UTF-8", false, "lf");
  },
  /** Mean milliseconds of count reads of path as the editor opens a file, and the text's length. */
  async timeReads(path: string, count: number) {
    let text = "";
    const start = performance.now();
    for (let i = 0; i < count; i += 1) text = (await backend.readText(path, null, true)).text;
    return { ms: (performance.now() - start) / count, length: text.length };
  },
  /** Mean milliseconds of count saves of the text of source into target, in UTF-8 with LF. */
  async timeWrites(source: string, target: string, count: number) {
    const { text } = await backend.readText(source, null, true);
    const start = performance.now();
    for (let i = 0; i < count; i += 1) await backend.writeText(target, text, "UTF-8", false, "lf");
    return { ms: (performance.now() - start) / count };
  },
  /** The answers of the two questions, and whether the keyboard is back in the editor. */
  async answers() {
    const values = await answers;
    await nextFrame();
    return { values, editorFocused: view.hasFocus, problems };
  },
};

// A window opened by a later launch with paths answers it, for a test whose session cannot go on
// (a web process it killed ended it): it asks "main" to close, then saves into each queued path
// the labels of the windows still open, followed by enough text that the save goes as bytes.
async function answerLaunches() {
  const paths = await backend.takeLaunches();
  if (windowLabel() === "main" || paths.length === 0) return;
  const open = async () => (await allWindows()).map((w) => w.label);
  await (await allWindows()).find((w) => w.label === "main")?.close();
  for (let tries = 0; tries < 50 && (await open()).includes("main"); tries += 1) {
    await new Promise((done) => setTimeout(done, 100));
  }
  const filler = "\n" + "de quoi dépasser le seuil\n".repeat(5000);
  for (const path of paths) await backend.writeText(path, JSON.stringify(await open()) + filler, "UTF-8", false, "lf");
}
void answerLaunches();

declare global {
  interface Window {
    keluChecks: typeof checks;
  }
}
window.keluChecks = checks;
