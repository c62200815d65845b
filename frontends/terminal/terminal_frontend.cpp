// The terminal frontend.
