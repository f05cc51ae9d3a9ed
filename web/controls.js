// The page's own controls: full screen, and on a touch screen the control bar with the game's
// keys as buttons; and where a key goes as it comes.
import { hasEnded } from './notices.js';
import { canvas } from './screen.js';

const root = document.documentElement;
const stage = document.getElementById('stage');

// Full screen by F11, Alt+Enter or a button of the page's own: on a touch screen it is in the
// control bar, in either orientation and in full screen too, where it leads back out (the bar's
// Esc is the game's key, never the way out of full screen).
function fullScreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}

export async function toggleFullScreen() {
  try {
    if (fullScreenElement()) {
      await (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (stage.requestFullscreen || stage.webkitRequestFullscreen) {
      await (stage.requestFullscreen || stage.webkitRequestFullscreen).call(stage);
    }
  } catch (e) {
    // A browser may refuse it (without the player's gesture, or in a frame that may not): the
    // page stays as it is.
  }
}

if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
  root.classList.add('no-full-screen');
}
const fullScreenButtons = document.querySelectorAll('.full-screen');
function nameFullScreenButtons() {
  for (const button of fullScreenButtons) {
    button.textContent = fullScreenElement() ? 'Leave full screen' : 'Full screen';
  }
}
document.addEventListener('fullscreenchange', nameFullScreenButtons);
document.addEventListener('webkitfullscreenchange', nameFullScreenButtons);
for (const button of fullScreenButtons) {
  button.addEventListener('click', (e) => {
    toggleFullScreen();
    e.currentTarget.blur();
  });
}

// A touch screen gets the control bar: the game's keys as buttons. The class is set before the
// game places its canvas. A screen that did not say it has touch learns it from a touch, and
// shows the bar once every finger has lifted, after the touch's own handlers: a touch never
// moves the picture under the finger. The resize has the game place the canvas in the room left.
function showKeys() {
  if (root.classList.contains('touch')) return;
  root.classList.add('touch');
  window.dispatchEvent(new Event('resize'));
}
if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
  root.classList.add('touch');
}
function touchOver(e) {
  if (e.touches.length === 0 && !root.classList.contains('touch')) setTimeout(showKeys, 0);
}
window.addEventListener('touchend', touchOver, { capture: true, passive: true });
window.addEventListener('touchcancel', touchOver, { capture: true, passive: true });

// A button of the bar presses its key as the keyboard does: the same event reaches the game.
for (const button of document.querySelectorAll('#keys button[data-key]')) {
  button.addEventListener('click', (e) => {
    e.currentTarget.blur();
    const key = e.currentTarget.dataset.key;
    window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key, bubbles: true }));
  });
}

// Where the focus is as a key comes (platform/web/page_keys.h, KeyFocus): 0 the game, 1 a
// control of the page, 2 the notice of a game that has ended.
export function keyFocus() {
  if (hasEnded()) return 2;
  const focused = document.activeElement;
  return focused && focused !== document.body && focused !== root && focused !== canvas ? 1 : 0;
}
