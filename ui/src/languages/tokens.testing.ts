// Runs a stream mode over lines as the editor does, for the modes' tests.
import { StringStream, type StreamParser } from "@codemirror/language";

export type Token = readonly [text: string, style: string | null];

/** The tokens of each line, white space left out, the state carried from line to line. */
export function tokenize<State>(mode: StreamParser<State>, text: string): Token[][] {
  const state = (mode.startState?.(2) ?? null) as State;
  return text.split("\n").map((line) => {
    const stream = new StringStream(line, 4, 2);
    const tokens: Token[] = [];
    while (!stream.eol()) {
      stream.start = stream.pos;
      const style = mode.token(stream, state);
      if (stream.pos === stream.start) throw new Error(`empty token at ${stream.pos} in ${JSON.stringify(line)}`);
      if (style !== null || stream.current().trim() !== "") tokens.push([stream.current(), style]);
    }
    return tokens;
  });
}

/** The styled tokens of one line. */
export function styled<State>(mode: StreamParser<State>, line: string): Token[] {
  return tokenize(mode, line)[0].filter(([, style]) => style !== null);
}
