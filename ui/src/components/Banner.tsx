// The current document's message strip above the editor, with its buttons.
import type { Doc } from "../documents/doc";
import "./banner.css";

export interface BannerProps {
  /** The current document; nothing shows without one or without its banner. */
  doc: Doc | null;
  onReload: (doc: Doc) => void;
  onDismiss: (doc: Doc) => void;
}

export function Banner({ doc, onReload, onDismiss }: BannerProps) {
  const banner = doc?.banner;
  if (!doc || !banner) return null;
  return (
    <div className={`banner ${banner.kind}`} role="status">
      <span>{banner.text}</span>
      {banner.kind === "changed" ? (
        <>
          <button type="button" onClick={() => onReload(doc)}>
            Recharger
          </button>
          <button type="button" onClick={() => onDismiss(doc)}>
            Ignorer
          </button>
        </>
      ) : (
        <button type="button" className="x" aria-label="Masquer" onClick={() => onDismiss(doc)}>
          ×
        </button>
      )}
    </div>
  );
}
