// The SDL window frontend.
