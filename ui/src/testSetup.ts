// jsdom lays nothing out, and its ranges lack the measuring methods that the editor calls on
// every animation frame; empty rectangles let the editor's measuring run without layout.
// (Tests that run in plain Node have no ranges at all.)
if (typeof Range !== "undefined") {
  Range.prototype.getClientRects ??= () =>
    Object.assign([], { item: () => null }) as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect ??= () => new DOMRect(0, 0, 0, 0);
}
