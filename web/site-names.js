// What the page fetches, by the names the site gives them: scripts/web-site names each file by
// a hash of its bytes and writes the names into index.html's meta tags.
export function siteName(what, plain) {
  const named = document.querySelector(`meta[name="korvell-${what}"]`);
  return named ? named.content : plain;
}
