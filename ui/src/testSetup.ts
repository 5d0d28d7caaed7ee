// jsdom lays nothing out, and its ranges lack the measuring methods that the editor calls on
// every animation frame; empty rectangles let the editor's measuring run without layout.
const emptyRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
const emptyRect = () => new DOMRect(0, 0, 0, 0);
Range.prototype.getClientRects ??= emptyRects;
Range.prototype.getBoundingClientRect ??= emptyRect;
