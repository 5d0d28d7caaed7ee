// The window's bridge to the native side, which every other road is built on: backend.ts's
// commands and the shell operations of this folder travel through invoke, events arrive through
// listen.
// Requests and answers travel as JSON text, their big strings as bytes beside it (./bulk); a
// rejection travels as JSON text in the error's message. Events arrive on the entry point that
// the window defines before any page script.
import { answerOf, sendApart } from "./bulk";

export type Unlisten = () => void;

interface BridgeHandler {
  postMessage(message: string): Promise<unknown>;
}

interface BridgeWindow {
  webkit?: { messageHandlers?: { kelu?: BridgeHandler } };
  __keluEvents?: EventTarget;
  __keluLabel?: string;
}

const host = window as unknown as BridgeWindow;

/** The label of this page's window ("main", "w1", …); empty outside the program. */
export function windowLabel(): string {
  return host.__keluLabel ?? "";
}

function events(): EventTarget {
  if (!host.__keluEvents) {
    Object.defineProperty(host, "__keluEvents", { value: new EventTarget() });
  }
  return host.__keluEvents!;
}

/** The rejection value carried by a bridge error: its JSON text parsed back, else the text. */
export function rejectionOf(error: unknown): unknown {
  const text = error instanceof Error ? error.message : String(error);
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

/** Sends a command with its argument object; resolves with its answer, rejects with its rejection. */
export function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = host.webkit?.messageHandlers?.kelu;
  if (!bridge) return Promise.reject("Le pont vers l'application est indisponible.");
  const replied = new Promise<unknown>((resolve, reject) =>
    sendApart(args, ({ args: rest, bulk }) => {
      try {
        const apart = Object.keys(bulk).length > 0;
        const message = apart ? { cmd: command, args: rest, bulk } : { cmd: command, args: rest };
        bridge.postMessage(JSON.stringify(message)).then(resolve, reject);
      } catch (error) {
        reject(error);
      }
    }),
  );
  return replied.then(
    (reply) => answerOf<T>(reply),
    (error: unknown) => Promise.reject(rejectionOf(error)),
  );
}

/** Listens to a native event; the returned function stops listening. */
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  await invoke("shell:event.listen", { event });
  const target = events();
  const listener = (e: Event) => handler((e as CustomEvent<T>).detail);
  target.addEventListener(event, listener);
  let listening = true;
  return () => {
    if (!listening) return;
    listening = false;
    target.removeEventListener(event, listener);
    invoke("shell:event.unlisten", { event }).catch(() => undefined);
  };
}
