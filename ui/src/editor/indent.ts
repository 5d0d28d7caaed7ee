// Infers how a text is indented from its first lines, so an opened file keeps its own style.

/** Tabs (width 0: the caller supplies the width) or spaces in steps of `width`. */
export interface IndentSetting {
  tabs: boolean;
  width: number;
}

const INFER_LINE_LIMIT = 2000;
const MAX_STEP = 8;
/** Empty, or only Unicode white space (which JavaScript's \s does not quite match). */
const BLANK = /^\p{White_Space}*$/u;

/** Answers the text's indentation, or null when its first `limit` lines do not tell. */
export function inferIndent(text: string, limit = INFER_LINE_LIMIT): IndentSetting | null {
  let tabLines = 0;
  let spaceLines = 0;
  let previous = 0;
  const steps = new Map<number, number>();

  // A text that ends with a line feed has a last, empty line: hence `<=`.
  for (let pos = 0, read = 0; pos <= text.length && read < limit; read++) {
    let end = text.indexOf("\n", pos);
    if (end < 0) end = text.length;
    const line = text.slice(pos, end);
    pos = end + 1;

    if (BLANK.test(line)) continue;
    if (line[0] === "\t") {
      tabLines++;
      previous = 0;
      continue;
    }
    let spaces = 0;
    while (line.charCodeAt(spaces) === 0x20) spaces++;
    // The inner lines of a block comment (" * ...") would count as odd steps.
    if (spaces % 2 === 1 && line[spaces] === "*") continue;
    if (spaces > 0) spaceLines++;
    const step = Math.abs(spaces - previous);
    if (step >= 2) steps.set(step, (steps.get(step) ?? 0) + 1);
    previous = spaces;
  }

  if (tabLines === 0 && spaceLines === 0) return null;
  if (tabLines > spaceLines) return { tabs: true, width: 0 };
  let best = 0;
  let bestCount = 0;
  for (let step = 2; step <= MAX_STEP; step++) {
    const count = steps.get(step) ?? 0;
    if (count > bestCount) {
      best = step;
      bestCount = count;
    }
  }
  return best === 0 ? null : { tabs: false, width: best };
}
