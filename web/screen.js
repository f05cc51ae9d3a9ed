// The canvas: the game's picture, its size on the page, and the game's pointer over it (the
// browser's cursor for a mouse, an arrow the page draws under a finger).
import { tell } from './probe.js';

export const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(320, 200);
const arrow = document.getElementById('arrow');
let pointerShown = true;
let fingerAt = null;  // [x, y] of the finger on the canvas in CSS pixels, while one is down
const keysMark = document.getElementById('keys-mark');
let keysAt = null;  // { x, y, region } in pointer units while the keys have a control
let framesShown = 0;

canvas.addEventListener('contextmenu', (e) => e.preventDefault());

// The screen as 320 × 200 RGBA pixels, shown at once.
export function showScreen(rgba) {
  image.data.set(rgba);
  context.putImageData(image, 0, 0);
  if (framesShown++ === 0) {
    // The manifest is no part of the first frame: the head takes it once the frame is shown, so
    // that a first visit's bytes go to what the frame needs.
    const later = document.getElementById('after-first-frame');
    if (later !== null) document.head.append(later.content);
  }
  tell('frameShown');
}

export function placeCanvas(width, height) {
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
}

// A touch screen shows no cursor: while a finger is down, the page draws the game's arrow where
// it is (its tip at the finger, kept on the picture), as long as the game shows its pointer. The
// keys put the arrow on their control too, and a mark around it.
function showArrow() {
  const box = canvas.getBoundingClientRect();
  // Pointer units (640 × 200 across the picture) in CSS pixels of the page.
  const unitX = box.width / 640;
  const unitY = box.height / 200;
  let at = fingerAt;
  if (at === null && keysAt !== null) at = [keysAt.x * unitX, keysAt.y * unitY];
  keysMark.hidden = keysAt === null || fingerAt !== null;
  if (!keysMark.hidden) {
    const [xmin, ymin, xmax, ymax] = keysAt.region;
    keysMark.style.left = `${box.left + xmin * unitX}px`;
    keysMark.style.top = `${box.top + ymin * unitY}px`;
    keysMark.style.width = `${(xmax + 1 - xmin) * unitX}px`;
    keysMark.style.height = `${(ymax + 1 - ymin) * unitY}px`;
  }
  arrow.hidden = at === null || !pointerShown;
  if (arrow.hidden) return;
  arrow.style.left = `${box.left + Math.min(Math.max(at[0], 0), box.width - 1)}px`;
  arrow.style.top = `${box.top + Math.min(Math.max(at[1], 0), box.height - 1)}px`;
}

export function showPointer(shown) {
  canvas.style.cursor = shown ? 'default' : 'none';
  pointerShown = shown;
  showArrow();
}

// A finger is down at the point of the canvas (CSS pixels from its corner), or lifted (null).
export function fingerDown(at) {
  fingerAt = at;
  showArrow();
}

// The keys have put the pointer at a control ({ x, y, region } in pointer units), or on none.
export function keysOn(at) {
  keysAt = at;
  showArrow();
}
