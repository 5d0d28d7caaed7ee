// The page's one road to the native side: commands and events over the window's bridge.
// The implementation comes with the desktop shell; the signatures are fixed here.

export type Unlisten = () => void;

/** Sends a command with its argument object; resolves with its answer, rejects with its rejection. */
export function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  void command;
  void args;
  return Promise.reject("bridge not available");
}

/** Listens to a native event; the returned function stops listening. */
export function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  void event;
  void handler;
  return Promise.resolve(() => {});
}
