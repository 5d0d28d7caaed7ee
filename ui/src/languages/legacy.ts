// Stream modes (CodeMirror's legacy modes and our own) become editor languages here.
import type { StreamParser } from "@codemirror/language";
import type { Extension } from "@codemirror/state";

/**
 * Waits for CodeMirror's language module and the mode's chunk together, then defines a stream
 * language from the chunk's export of that name.
 */
export async function loadLegacyMode<K extends string, State>(
  modulePromise: Promise<{ readonly [name in K]: StreamParser<State> }>,
  exportName: K,
): Promise<Extension> {
  const [{ StreamLanguage }, mode] = await Promise.all([import("@codemirror/language"), modulePromise]);
  const parser = mode[exportName];
  if (!parser) throw new Error(`mode « ${exportName} » absent de son module`);
  return StreamLanguage.define(parser);
}
