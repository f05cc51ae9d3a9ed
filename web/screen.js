// The canvas: the game's picture, its size on the page, and the game's pointer over it (the
// browser's cursor for a mouse, an arrow the page draws under a finger).
import { tell } from './probe.js';

export const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(320, 200);
const arrow = document.getElementById('arrow');
let pointerShown = true;
let fingerAt = null;  // [x, y] of the finger on the canvas in CSS pixels, while one is down

canvas.addEventListener('contextmenu', (e) => e.preventDefault());

// The screen as 320 × 200 RGBA pixels, shown at once.
export function showScreen(rgba) {
  image.data.set(rgba);
  context.putImageData(image, 0, 0);
  tell('frameShown');
}

export function placeCanvas(width, height) {
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
}

// A touch screen shows no cursor: while a finger is down, the page draws the game's arrow where
// it is (its tip at the finger, kept on the picture), as long as the game shows its pointer.
function showArrow() {
  arrow.hidden = fingerAt === null || !pointerShown;
  if (arrow.hidden) return;
  const box = canvas.getBoundingClientRect();
  arrow.style.left = `${box.left + Math.min(Math.max(fingerAt[0], 0), box.width - 1)}px`;
  arrow.style.top = `${box.top + Math.min(Math.max(fingerAt[1], 0), box.height - 1)}px`;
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
