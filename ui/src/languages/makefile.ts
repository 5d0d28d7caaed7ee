// Colouring of Makefiles, line by line. Recipe lines (those that begin with a tab) are shell
// commands: only their prefixes, quotes, comments and variable references are marked.
import type { StreamParser, StringStream } from "@codemirror/language";

export interface MakefileState {
  recipe: boolean;
}

const DIRECTIVE =
  /^(?:ifeq|ifneq|ifdef|ifndef|else|endif|include|-include|sinclude|override|export|unexport|define|endef|vpath|undefine|private)\b/;
const DEFINITION = /^[^\s:=#?+!]+(?=\s*(?::=|::=|\?=|\+=|!=|=))/;
const TARGETS = /^[^:=#]+(?=\s*::?(?!=))/;
const OPERATOR = /^(?::=|::=|\?=|\+=|!=|=|::?)/;

/** $(…) and ${…} up to their matching bracket (both kinds counted together), else $ and one character. */
function variableReference(stream: StringStream): void {
  stream.next();
  if (stream.eat("(") || stream.eat("{")) {
    let depth = 1;
    while (depth > 0 && !stream.eol()) {
      const ch = stream.next();
      if (ch === "(" || ch === "{") depth++;
      else if (ch === ")" || ch === "}") depth--;
    }
  } else {
    stream.next();
  }
}

function quoted(stream: StringStream, quote: string): void {
  stream.next();
  while (!stream.eol()) {
    if (stream.next() === quote) return;
  }
}

function recipeToken(stream: StringStream, c: string): string | null {
  if (c === "@" || c === "-") {
    stream.next();
    return "operator";
  }
  if (c === '"' || c === "'") {
    quoted(stream, c);
    return "string";
  }
  stream.next();
  return null;
}

/** Only the first word of a line outside recipes can be a directive, a definition or targets. */
function lineStartToken(stream: StringStream): string | null {
  if (stream.match(DIRECTIVE)) return "keyword";
  if (stream.match(DEFINITION)) return "variableName.definition";
  if (stream.match(TARGETS)) return "labelName";
  return null;
}

export const makefile: StreamParser<MakefileState> = {
  name: "makefile",
  startState: () => ({ recipe: false }),
  token(stream, state) {
    if (stream.sol()) state.recipe = stream.string.charAt(0) === "\t";
    if (stream.eatSpace()) return null;
    const c = stream.peek() ?? "";
    if (c === "#") {
      stream.skipToEnd();
      return "comment";
    }
    if (c === "$") {
      variableReference(stream);
      return "variableName.special";
    }
    if (state.recipe) return recipeToken(stream, c);
    if (stream.sol() || stream.column() === stream.indentation()) {
      const style = lineStartToken(stream);
      if (style) return style;
    }
    if (stream.match(OPERATOR)) return "operator";
    stream.next();
    return null;
  },
  languageData: { commentTokens: { line: "#" } },
};
