// Stream modes (CodeMirror's legacy modes and our own) become editor languages here.
import { StreamLanguage, type StreamParser } from "@codemirror/language";
import type { Extension } from "@codemirror/state";

/**
 * Waits for the mode's chunk, then defines a stream language from its export of that name.
 * CodeMirror's language module is part of the main script (the editor needs it), so only the
 * mode is fetched.
 */
export async function loadLegacyMode<K extends string, State>(
  modulePromise: Promise<{ readonly [name in K]: StreamParser<State> }>,
  exportName: K,
): Promise<Extension> {
  const mode = await modulePromise;
  const parser = mode[exportName];
  if (!parser) throw new Error(`mode « ${exportName} » absent de son module`);
  return StreamLanguage.define(parser);
}
