// Big strings between the page and the native side as bytes instead of JSON text. The program's
// web process extension gives the page `__keluBulk` when it is loaded, and takes a string to send
// as its UTF-8 bytes itself; without it (or when it cannot take a string) everything stays inside
// the JSON text, as for small strings.

interface BulkRoad {
  /** Strings of more UTF-8 bytes than this are worth sending apart. */
  readonly min: number;
  /**
   * The answer text of that number, once: the string itself, made by the extension from its
   * bytes, or those UTF-8 bytes when its characters are all Latin-1 (the page's decoder then
   * makes the string of 8-bit units the extension cannot make); null when there is none.
   */
  takeText(delivery: number): string | Uint8Array | null;
  /**
   * Hands a string's UTF-8 bytes to the program; done receives the upload's number, or null
   * when it was not taken (not more than `min` bytes, or refused).
   */
  sendText(text: string, done: (upload: number | null) => void): void;
}

const host = window as unknown as { __keluBulk?: BulkRoad };

/** A reply whose string at `key` travels apart from its JSON, which holds null there. */
interface SplitReply {
  json: string;
  key: string;
  /** The number under which the extension holds the string's bytes … */
  bulk?: number;
  /** … or the string itself, when the extension did not take it. */
  text?: string;
}

// A leading U+FEFF is part of the text, not a mark to drop; the bytes are valid UTF-8.
const decoder = new TextDecoder("utf-8", { ignoreBOM: true });

/** The answer a reply of the bridge carries: the same value whichever road its text took. */
export function answerOf<T>(reply: unknown): T | Promise<never> {
  if (typeof reply === "string") return JSON.parse(reply) as T;
  const split = reply as SplitReply;
  const value = JSON.parse(split.json) as Record<string, unknown>;
  if (split.bulk === undefined) {
    value[split.key] = split.text;
  } else {
    const taken = host.__keluBulk?.takeText(split.bulk) ?? null;
    if (taken === null) return Promise.reject("Le texte de la réponse n'est pas arrivé dans la page.");
    value[split.key] = typeof taken === "string" ? taken : decoder.decode(taken);
  }
  return value as T;
}

/** The arguments left to send as JSON, and the upload numbers of the strings sent apart. */
export interface Sendable {
  args: Record<string, unknown>;
  bulk: Record<string, number>;
}

// A UTF-16 unit gives at most three UTF-8 bytes. A string with a lone surrogate stays in the
// JSON, where the native side refuses it by name instead of the conversion replacing it unseen.
function mayBeBig(value: unknown, min: number): value is string {
  return (
    typeof value === "string" &&
    value.length * 3 > min &&
    (value as string & { isWellFormed(): boolean }).isWellFormed()
  );
}

/**
 * Sends the big strings among args apart, one after the other, then calls ready once with what
 * is left. ready runs from the extension's own callback: a microtask would wait for the next
 * task of the page.
 */
export function sendApart(args: Record<string, unknown>, ready: (sendable: Sendable) => void): void {
  const road = host.__keluBulk;
  const big = road ? Object.keys(args).filter((key) => mayBeBig(args[key], road.min)) : [];
  const sendable: Sendable = { args: { ...args }, bulk: {} };
  const next = (index: number): void => {
    if (!road || index === big.length) return ready(sendable);
    const key = big[index];
    road.sendText(args[key] as string, (upload) => {
      if (upload !== null) {
        sendable.args[key] = null;
        sendable.bulk[key] = upload;
      }
      next(index + 1);
    });
  };
  next(0);
}
